# `cmake --install build` puts Lattimo where the desktop finds it:
#   <prefix>/lib/lattimo/     lattimo, the stand-in engine lat-engine and the network module: the
#                             app finds both beside its own executable, as it does in build/bin
#   <prefix>/bin/lattimo      a link to it, for the command line
#   <prefix>/share/applications/lattimo.desktop, its entry in the desktop's application list
#   <prefix>/share/icons/hicolor/scalable/apps/lattimo.svg, its icon
# The prefix is CMake's own default, /usr/local, whoever configured the build: the one who
# configures is not always the one who installs. scripts/install.sh chooses it when installing
# (~/.local for a user, /usr/local for root) and strips the programs;
# `cmake --install build --prefix DIR [--strip]` installs elsewhere, DESTDIR is honoured.
include(GNUInstallDirs)
set(LAT_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/lattimo)

install(TARGETS lattimo lat-engine RUNTIME DESTINATION ${LAT_INSTALL_APPDIR})
install(TARGETS lattimo-network LIBRARY DESTINATION ${LAT_INSTALL_APPDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/lattimo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The link and the desktop entry name the installed program, so they are made when installing,
# with the prefix given then.
set(LAT_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(LAT_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR})
set(LAT_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/cmake/install/lattimo.desktop.in)
set(_lat_install_code [[
  set(_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(_program "${CMAKE_INSTALL_PREFIX}/@LAT_INSTALL_BINDIR@/lattimo")

  set(_link "${_root}/@LAT_INSTALL_BINDIR@/lattimo")
  file(RELATIVE_PATH _target "${_root}/@LAT_INSTALL_BINDIR@" "${_root}/@LAT_INSTALL_APPDIR@/lattimo")
  message(STATUS "Installing: ${_link} -> ${_target}")
  file(MAKE_DIRECTORY "${_root}/@LAT_INSTALL_BINDIR@")
  file(REMOVE "${_link}")
  file(CREATE_LINK "${_target}" "${_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_link}")

  # An Exec value: the path as it is when nothing in it needs quoting, else in double quotes
  # with ", `, $ and \ escaped, and every backslash then doubled for the entry's string type.
  if(_program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(LAT_DESKTOP_EXEC "${_program}")
  elseif(_program MATCHES "[%\n\r\t=]")
    message(FATAL_ERROR "A desktop entry can't start a program at ${_program}: choose another prefix")
  else()
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _quoted "${_program}")
    string(REPLACE "\\" "\\\\" _quoted "${_quoted}")
    set(LAT_DESKTOP_EXEC "\"${_quoted}\"")
  endif()
  set(_entry "${_root}/@LAT_INSTALL_DATADIR@/applications/lattimo.desktop")
  message(STATUS "Installing: ${_entry}")
  configure_file("@LAT_DESKTOP_TEMPLATE@" "${_entry}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_entry}")
]])
string(CONFIGURE "${_lat_install_code}" _lat_install_code @ONLY)
install(CODE "${_lat_install_code}")
