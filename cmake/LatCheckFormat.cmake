# Fails when a source file deviates from .clang-format, naming each file and line.
#
#   cmake -DLAT_SOURCE_DIR=<source root> -DLAT_CLANG_FORMAT=<clang-format> -P cmake/LatCheckFormat.cmake
#
# Run as the test lint.Format. The files are listed on each run, so a new file is checked
# without a new configure; third_party/ and build trees are not ours and are left out. The
# check is pinned to Debian 12's clang-format (14): another version formats some lines apart.

if(NOT IS_DIRECTORY "${LAT_SOURCE_DIR}")
  message(FATAL_ERROR "LAT_SOURCE_DIR is not the source folder: '${LAT_SOURCE_DIR}'")
endif()
if(NOT LAT_CLANG_FORMAT)
  message(FATAL_ERROR "clang-format isn't installed (scripts/setup.sh installs it)")
endif()

set(files)
foreach(dir IN ITEMS LatKit LatApp engine tests bench)
  file(GLOB_RECURSE found "${LAT_SOURCE_DIR}/${dir}/*.cpp" "${LAT_SOURCE_DIR}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)

execute_process(COMMAND "${LAT_CLANG_FORMAT}" --dry-run -Werror --style=file ${files}
  WORKING_DIRECTORY "${LAT_SOURCE_DIR}"
  RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${report}\nFormat these files with: clang-format -i <file>")
endif()
list(LENGTH files count)
message(STATUS "${count} files follow .clang-format")
