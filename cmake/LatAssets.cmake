# Fonts and symbol icons: the files the app embeds, kept in third_party/<package>/ at their paths
# inside the npm packages they come from, with the licences and a VERSION note
# (scripts/refresh-third-party.sh takes them again from the registry).
set(LAT_THIRD_PARTY ${CMAKE_SOURCE_DIR}/third_party)

# Adds FILES, all inside folder BASE, to TARGET's Qt resources under PREFIX, each by its
# path relative to BASE. qt_add_resources keeps them alive in static libraries too.
function(lat_add_resources TARGET NAME PREFIX BASE)
  qt_add_resources(${TARGET} ${NAME} PREFIX ${PREFIX} BASE ${BASE} FILES ${ARGN})
endfunction()

# Copies SOURCES into the flat folder DEST (each under its own name, or under the name that
# follows it as "source=name"), and sets OUT to the copied paths. A copy is refreshed when
# its source changes.
function(lat_copy_assets OUT DEST)
  set(copied)
  foreach(entry IN LISTS ARGN)
    if(entry MATCHES "^(.*)=(.*)$")
      set(src ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
    else()
      set(src ${entry})
      get_filename_component(name ${entry} NAME)
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "Asset not found: ${src}")
    endif()
    configure_file(${src} ${DEST}/${name} COPYONLY)
    list(APPEND copied ${DEST}/${name})
  endforeach()
  set(${OUT} ${copied} PARENT_SCOPE)
endfunction()

# The typefaces: every static upright weight of Geist and Geist Mono (Qt 6.4 can't set a
# variable font's weight axis), with their licence. They become the resource folder
# ":/Fonts", whose ".ttf" files are registered at start-up (latcore).
set(LAT_FONTS_DIR ${CMAKE_BINARY_DIR}/assets/Fonts)
set(_geist ${LAT_THIRD_PARTY}/geist/dist/fonts)
set(_weights Thin UltraLight Light Regular Medium SemiBold Bold UltraBlack Black)
set(_fonts ${LAT_THIRD_PARTY}/geist/LICENSE.txt=OFL.txt)
foreach(w IN LISTS _weights)
  list(APPEND _fonts ${_geist}/geist-sans/Geist-${w}.ttf ${_geist}/geist-mono/GeistMono-${w}.ttf)
endforeach()
lat_copy_assets(LAT_FONT_FILES ${LAT_FONTS_DIR} ${_fonts})

# The Lucide icons that the symbol table (LatKit/Kit/LatSymbols.cpp) maps to, only those, with
# Lucide's licence. They become the resource folder ":/Symbols" (latkit).
set(LAT_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/assets/Symbols)
set(_lucide_icons
  align-center-vertical apple arrow-down arrow-down-to-line arrow-left arrow-left-right
  arrow-left-to-line arrow-right arrow-right-to-line arrow-up arrow-up-right arrow-up-to-line
  check chevron-left circle circle-alert circle-check columns-3 command copy-plus cpu eye-off
  file-text fold-horizontal folder gauge hand hash import info keyboard layers
  layout-panel-left lock menu mouse mouse-pointer mouse-pointer-click move-diagonal-2
  move-horizontal move-vertical palette panel-top picture-in-picture-2 plus pointer power
  rabbit refresh-cw rotate-ccw rotate-cw scan settings shield-check square-arrow-down
  square-arrow-left square-arrow-right square-arrow-up square-check-big square-dashed
  triangle-alert turtle wind x)
set(_symbols ${LAT_THIRD_PARTY}/lucide-static/LICENSE=LICENSE.txt)
foreach(icon IN LISTS _lucide_icons)
  list(APPEND _symbols ${LAT_THIRD_PARTY}/lucide-static/icons/${icon}.svg)
endforeach()
lat_copy_assets(LAT_SYMBOL_FILES ${LAT_SYMBOLS_DIR} ${_symbols})
