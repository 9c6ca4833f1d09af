# The product's settings: the one place where its addresses, names and version are set.
set(LAT_VERSION "${PROJECT_VERSION}" CACHE STRING "Display version (CFBundleShortVersionString)")
set(LAT_BUILD_NUMBER "1" CACHE STRING "Build number (CFBundleVersion)")
set(LAT_DOMAIN "lattimo.app" CACHE STRING "The web site's host name as shown to the user")
set(LAT_WEBSITE_URL "https://lattimo.app" CACHE STRING "The product's web site")
set(LAT_SUPPORT_EMAIL "support@lattimo.app" CACHE STRING "Support and feedback address")
set(LAT_MAKER_NAME "the Lattimo team" CACHE STRING "Shown as 'Made by <name>'")
set(LAT_MAKER_URL "https://lattimo.app/team" CACHE STRING "The maker's web page")
set(LAT_ENGINE_ATTRIBUTION "© the Paneru contributors" CACHE STRING "Attribution of the engine's authors")
# Empty: no update feed, so the updater never starts.
set(LAT_UPDATE_FEED_URL "" CACHE STRING "Update feed address (HTTPS); empty for none")

set(LAT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/LatProductConfig.h.in ${LAT_GENERATED_DIR}/LatProductConfig.h @ONLY)

# The information list, read at run time from the resource ":/Info.json".
set(LAT_INFO_FEED_ENTRY "")
if(LAT_UPDATE_FEED_URL)
  set(LAT_INFO_FEED_ENTRY ",\n  \"LATFeedURL\": \"${LAT_UPDATE_FEED_URL}\"")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/Info.json.in ${LAT_GENERATED_DIR}/Info.json @ONLY)
