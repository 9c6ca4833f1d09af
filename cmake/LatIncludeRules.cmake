# Checks that LatKit's folders include only downwards, and fails the build naming each include
# that doesn't:
#   Base/ ← Platform/ (and Modules/) ← Core/ ← Kit/ ← Brand/ ← the window families
# and no window family (MenuBar, Feedback, Updates, SettingsWindow, Onboarding) includes another:
# what two families share belongs in Kit/ (drawn) or Core/ (not drawn).
#
# Run as a script: cmake -DLAT_KIT_DIR=<LatKit> -DLAT_STAMP=<file> -P LatIncludeRules.cmake
# The stamp is written only when every include keeps the rules.

if(NOT LAT_KIT_DIR OR NOT LAT_STAMP)
  message(FATAL_ERROR "LatIncludeRules.cmake needs LAT_KIT_DIR and LAT_STAMP")
endif()

set(lat_families MenuBar Feedback Updates SettingsWindow Onboarding)
set(lat_drawn Kit Brand ${lat_families})

# The folders that a file in each top folder may not include, and why.
set(lat_forbidden_Base Platform Modules Core ${lat_drawn})
set(lat_why_Base "Base/ is below everything")
set(lat_forbidden_Platform Core Modules ${lat_drawn})
set(lat_why_Platform "Platform/ includes nothing from Core/ or a drawn folder")
set(lat_forbidden_Modules Core ${lat_drawn})
set(lat_why_Modules "a module sees only Base/ and Platform/")
set(lat_forbidden_Core ${lat_drawn})
set(lat_why_Core "Core/ includes no drawn folder")
set(lat_forbidden_Kit Brand ${lat_families})
set(lat_why_Kit "Kit/ includes neither Brand/ nor a window family")
set(lat_forbidden_Brand ${lat_families})
set(lat_why_Brand "Brand/ includes no window family")
foreach(family IN LISTS lat_families)
  set(others ${lat_families})
  list(REMOVE_ITEM others ${family})
  set(lat_forbidden_${family} ${others})
  set(lat_why_${family} "a window family includes no other; shared pieces go to Kit/ or Core/")
endforeach()

file(GLOB_RECURSE lat_files RELATIVE "${LAT_KIT_DIR}" "${LAT_KIT_DIR}/*.h" "${LAT_KIT_DIR}/*.cpp")
list(SORT lat_files)

set(lat_violations "")
foreach(file IN LISTS lat_files)
  string(REGEX MATCH "^[^/]+" top "${file}")
  if(NOT DEFINED lat_forbidden_${top})
    continue()
  endif()
  list(JOIN lat_forbidden_${top} "|" alternatives)
  set(pattern "#[ \t]*include[ \t]*[\"<](${alternatives})/")
  file(READ "${LAT_KIT_DIR}/${file}" content)
  if(NOT content MATCHES "${pattern}")
    continue()
  endif()
  # Only a file that breaks a rule is read line by line, for the line numbers. Semicolons and
  # square brackets would split or join CMake list items, so they are masked first.
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*${pattern}")
      string(STRIP "${line}" line)
      string(APPEND lat_violations
             "  LatKit/${file}:${number}: ${line}  (${lat_why_${top}})\n")
    endif()
  endforeach()
endforeach()

if(lat_violations)
  message(FATAL_ERROR "Includes that point the wrong way between LatKit's folders:\n${lat_violations}")
endif()
file(TOUCH "${LAT_STAMP}")
