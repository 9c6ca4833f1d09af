# Fonts and symbol icons come from the pinned npm packages (package.json, package-lock.json).
set(LAT_NODE_MODULES ${CMAKE_SOURCE_DIR}/node_modules)
if(NOT EXISTS ${LAT_NODE_MODULES}/geist/package.json OR NOT EXISTS ${LAT_NODE_MODULES}/lucide-static/package.json)
  message(FATAL_ERROR "The font and icon packages are missing: run scripts/setup.sh (or 'npm ci') first.")
endif()

# Adds FILES, all inside folder BASE, to TARGET's Qt resources under PREFIX, each by its
# path relative to BASE. qt_add_resources keeps them alive in static libraries too.
function(lat_add_resources TARGET NAME PREFIX BASE)
  qt_add_resources(${TARGET} ${NAME} PREFIX ${PREFIX} BASE ${BASE} FILES ${ARGN})
endfunction()
