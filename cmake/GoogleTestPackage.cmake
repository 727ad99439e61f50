# GoogleTest and GoogleMock for the test programs: the installed package on a native
# build; on a cross build (Windows from Linux), compiled from Debian's source package
# (googletest, in /usr/src/googletest), since libgtest-dev holds Linux libraries only.
# Either way the targets are GTest::gtest, GTest::gtest_main, GTest::gmock.
set(KEYBURN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources used when cross-compiling")

if(CMAKE_CROSSCOMPILING)
  if(NOT EXISTS ${KEYBURN_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${KEYBURN_GOOGLETEST_SOURCE} "
                        "(Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${KEYBURN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
