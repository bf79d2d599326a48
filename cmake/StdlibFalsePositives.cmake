# GCC 12 at -O2 reports copies inside the standard library's own string and vector code once
# it is inlined into ours: overlapping or overflowing copies of sizes near 2^63 that the
# optimiser cannot rule out on a path that never runs (an insert or concatenation it cannot
# bound). The warnings name libstdc++ lines, not ours. Each file of ours where the release
# build meets one is listed with that warning, and only that warning is turned off there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(skylet_stdlib_false_positives
      "platform/afxcore|PrintfDialect.cpp|restrict"
      "platform/comdlg|DialogPath.cpp|restrict"
      "platform/crypt|DataProtection.cpp|array-bounds"
      "platform/crypt|DataProtection.cpp|stringop-overread"
      "platform/kernel|Process.cpp|restrict"
      "platform/kernel|VersionBlock.cpp|stringop-overflow"
      "platform/user|Common.cpp|restrict"
      "platform/user|PlaySound.cpp|restrict"
      "platform/user|controls/UpDown.cpp|restrict"
      "sim/core|ScenarioSchema.cpp|restrict"
      "sim/os|OsFacts.cpp|restrict"
      "sim/world|ElementBuilder.cpp|stringop-overflow"
      "tools/rc|TableWriter.cpp|restrict"
      # The tests' own byte and string building (vector inserts at the end of a fixed
      # header, strings assigned from literals) meets the same ones; with the bounds warning
      # off, GCC reports the same insert as an over-read.
      "tests/advanced|AdvancedPageTest.cpp|restrict"
      "tests/controller|ScanListsTest.cpp|array-bounds"
      "tests/controller|ScanListsTest.cpp|stringop-overread"
      "tests/crypt|DataProtectionTest.cpp|restrict"
      "tests/decoder|DescribeBssTest.cpp|array-bounds"
      "tests/decoder|DescribeBssTest.cpp|stringop-overread"
      "tests/decoder|DescribeBssTest.cpp|restrict"
      "tests/driver|BlockAckWmmOidTest.cpp|array-bounds"
      "tests/driver|BlockAckWmmOidTest.cpp|stringop-overread"
      "tests/mainwnd|SurveyRowsTest.cpp|array-bounds"
      "tests/mainwnd|SurveyRowsTest.cpp|stringop-overread"
      "tests/mainwnd|SurveyRowsTest.cpp|restrict"
      "tests/profilestore|ProfileIniStoreTest.cpp|restrict"
      "tests/screenshots|DialogShotTest.cpp|restrict"
      "tests/screenshots|MainWindowShotTest.cpp|restrict"
      "tests/screenshots|X11GalleryShotTest.cpp|restrict"
      "tests/usercontrols|ListViewTest.cpp|restrict"
      "tests/wlan|../wlanprofiles/ProfileDocuments.cpp|restrict"
      "tests/wlanprofiles|ProfileDocuments.cpp|restrict")
  foreach(entry IN LISTS skylet_stdlib_false_positives)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 dir)
    list(GET parts 1 file)
    list(GET parts 2 warning)
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${dir}/${file} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
                 APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endforeach()
endif()
