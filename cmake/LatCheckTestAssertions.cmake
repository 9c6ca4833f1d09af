# Refuses QtTest's verification macros in the tests and benchmarks. Inside a GoogleTest case
# (or a benchmark) a failing QVERIFY, QCOMPARE or QTRY_* only returns from the function, and the
# case counts as passed; GoogleTest's EXPECT_*/ASSERT_* (with QTest::qWaitFor for a wait) report.
#
#   cmake -DLAT_SOURCE_DIR=<source root> -P cmake/LatCheckTestAssertions.cmake
#
# Every .cpp and .h below tests/ and bench/ is read on each run, so a new file is checked without
# a new configure. Prints file:line for each use (line comments are passed over) and fails.

if(NOT IS_DIRECTORY "${LAT_SOURCE_DIR}")
  message(FATAL_ERROR "LAT_SOURCE_DIR is not the source folder: '${LAT_SOURCE_DIR}'")
endif()

set(word "[A-Za-z0-9_]")
set(macro "QVERIFY${word}*|QCOMPARE${word}*|QTRY_${word}+|QFAIL|QSKIP|QEXPECT_FAIL|QTEST")
set(use "(^|[^A-Za-z0-9_])(${macro})([^A-Za-z0-9_]|$)")

set(files)
foreach(dir IN ITEMS tests bench)
  file(GLOB_RECURSE found "${LAT_SOURCE_DIR}/${dir}/*.cpp" "${LAT_SOURCE_DIR}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(report "")
foreach(path IN LISTS files)
  file(READ "${path}" text)
  # Most files have none: only those that might are read line by line.
  if(NOT text MATCHES "${use}")
    continue()
  endif()
  set(line 0)
  while(NOT text STREQUAL "")
    math(EXPR line "${line} + 1")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(current "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} current)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    string(REGEX REPLACE "//.*$" "" code "${current}")
    if(code MATCHES "${use}")
      string(STRIP "${current}" shown)
      string(APPEND report "${path}:${line}: ${CMAKE_MATCH_2}: ${shown}\n")
    endif()
  endwhile()
endforeach()

if(NOT report STREQUAL "")
  # Plain lines, one per use, that an editor can jump to.
  message(NOTICE "${report}"
                 "QtTest's verification macros report nothing inside GoogleTest: a failure only returns "
                 "early and the test passes.\nUse EXPECT_*/ASSERT_*; for a wait "
                 "ASSERT_TRUE(QTest::qWaitFor([&] { return condition; }, ms)).")
  message(FATAL_ERROR "QtTest verification macros in the tests or benchmarks (listed above)")
endif()
