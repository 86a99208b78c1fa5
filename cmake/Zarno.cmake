# No precompiled header for the window libraries: a shared <QtWidgets> one
# (370 MB) cost every window file more to load than it saved, and cost its
# full price again in each library's empty moc file. A window file includes
# the few Qt headers it uses.

# The tests share one precompiled GoogleTest and GoogleMock header, and their
# own code is built with less optimisation and no debug information: the code
# under test is in the libraries, built as the program is. Window tests link
# Qt, which wants position-independent code, and a precompiled header serves
# only objects built alike: every test object is built with -fPIC.
set(ZARNO_TEST_COMPILE_OPTIONS -fPIC $<$<CONFIG:RelWithDebInfo,Release>:-O1> $<$<CONFIG:RelWithDebInfo>:-g0>)

# A test file spends about half its compile time on the headers and templates
# every test file shares, so the test files are compiled a few at a time in
# one unit. Each keeps its helpers in a namespace named after the file, which
# lets them sit side by side. -DZARNO_TEST_UNITY=OFF compiles each file alone,
# which shows a test file that leans on a neighbour's include.
option(ZARNO_TEST_UNITY "Compile the test files a few at a time in one unit" ON)
set(ZARNO_TEST_UNITY_BATCH 6)

function(zarno_test_pch)
  add_library(zarno_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
  target_link_libraries(zarno_test_pch PUBLIC GTest::gtest GTest::gmock)
  target_compile_options(zarno_test_pch PRIVATE ${ZARNO_TEST_COMPILE_OPTIONS})
  target_precompile_headers(zarno_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <filesystem> <functional>
                            <string> <vector>)
endfunction()

# Each subsystem folder gives up to three libraries, chosen by file name:
#   zarno_<sub>        forms and computing code (every *.cpp but the two below); no Qt
#   zarno_<sub>_paint  *_paint.cpp: off-screen drawing with Qt Gui only
#   zarno_<sub>_ui     *_window.cpp: the Qt widgets that show the forms
# The layering is kept by these link lines.
function(zarno_subsystem sub)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB windows CONFIGURE_DEPENDS ${dir}/*_window.cpp)
  file(GLOB paints CONFIGURE_DEPENDS ${dir}/*_paint.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  set(forms ${all})
  if(windows)
    list(REMOVE_ITEM forms ${windows})
  endif()
  if(paints)
    list(REMOVE_ITEM forms ${paints})
  endif()

  add_library(zarno_${sub} STATIC ${forms} ${headers})
  set_target_properties(zarno_${sub} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(zarno_${sub} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(zarno_${sub} PUBLIC ${ARG_DEPS})

  if(paints)
    add_library(zarno_${sub}_paint STATIC ${paints})
    target_link_libraries(zarno_${sub}_paint PUBLIC zarno_${sub} zarno_ui_paint Qt6::Gui)
  endif()

  if(windows)
    add_library(zarno_${sub}_ui STATIC ${windows})
    set_target_properties(zarno_${sub}_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(zarno_${sub}_ui PUBLIC zarno_${sub} zarno_ui_qt Qt6::Widgets ${ARG_UI_DEPS})
    if(paints)
      target_link_libraries(zarno_${sub}_ui PUBLIC zarno_${sub}_paint)
    endif()
  endif()
endfunction()

# One test executable per library, from tests/<sub>/: *_window_test.cpp go to
# test_<sub>_ui, *_paint_test.cpp to test_<sub>_paint, the rest to test_<sub>.
# Window and paint tests get a QApplication on the offscreen platform.
function(zarno_tests sub)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB windows CONFIGURE_DEPENDS ${dir}/*_window_test.cpp)
  file(GLOB paints CONFIGURE_DEPENDS ${dir}/*_paint_test.cpp)
  set(logic ${all})
  if(windows)
    list(REMOVE_ITEM logic ${windows})
  endif()
  if(paints)
    list(REMOVE_ITEM logic ${paints})
  endif()
  foreach(suffix "" _paint _ui)
    if(TARGET zarno_${sub}${suffix})
      set(lib${suffix} zarno_${sub}${suffix})
    else()
      set(lib${suffix} "")
    endif()
  endforeach()
  if(logic)
    _zarno_test_exe(test_${sub} "${logic}" zarno_test_main ${lib} ${ARG_DEPS})
  endif()
  if(paints)
    _zarno_test_exe(test_${sub}_paint "${paints}" zarno_test_main_gui ${lib_paint} ${ARG_DEPS})
  endif()
  if(windows)
    _zarno_test_exe(test_${sub}_ui "${windows}" zarno_test_main_gui ${lib_ui} ${ARG_DEPS} ${ARG_UI_DEPS})
  endif()
endfunction()

function(_zarno_test_exe name sources main)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${main} zarno_testsupport ${ARGN} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${ZARNO_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM zarno_test_pch)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZARNO_TEST_UNITY} UNITY_BUILD_BATCH_SIZE ${ZARNO_TEST_UNITY_BATCH})
  # Fixtures are found by an absolute path: __FILE__ may be relative when a
  # compiler cache rewrites paths.
  target_compile_definitions(${name} PRIVATE ZARNO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # Tests that make OpenGL contexts on the one virtual X server run one at a
  # time: made side by side, a context now and then could not be made.
  set(gl_tests test_model3d_paint test_model3d_view test_model3d_ui test_xcb test_app)
  set(lock "")
  if(name IN_LIST gl_tests)
    set(lock RESOURCE_LOCK opengl)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 120 ${lock}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
