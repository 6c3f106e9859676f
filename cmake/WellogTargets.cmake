# Helpers shared by every folder's CMakeLists.

# A file of wellog/ is a window, dialog or drawing, and goes to wellog_ui, when its name
# ends in one of these suffixes; every other file is model code in wellog_core. The
# layering check (tests/layering) reads the same rule.
set(WELLOG_UI_REGEX "_(dialog|window|widget|view|frame|renderer|ui)\\.(cpp|h)$")

# wellog_add_test(<name> SOURCES ... LIBS ... [GUI])
# One GoogleTest executable registered with ctest. GUI tests run on Qt's offscreen platform.
# Every test gets its own temporary settings files through the environment; the tests
# themselves create their system folders in temporary directories.
# The helpers of tests/support come with the layer a test links in LIBS: every test gets
# wellog_test_support; wellog_core adds wellog_test_support_core; fenl::controls adds the
# offscreen application; wellog_ui adds the application and wellog_test_support_ui, which
# brings the core ones along.
function(wellog_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  set(support wellog_test_support)
  if("wellog_ui" IN_LIST T_LIBS)
    list(APPEND support wellog_test_support_ui wellog_test_app)
  elseif("fenl::controls" IN_LIST T_LIBS)
    list(APPEND support wellog_test_app)
  elseif("wellog_core" IN_LIST T_LIBS)
    list(APPEND support wellog_test_support_core)
  endif()
  add_executable(${name} ${T_SOURCES})
  foreach(lib IN LISTS support)
    if(TARGET ${lib})
      target_link_libraries(${name} PRIVATE ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(env "WELLOG_MACHINE_SETTINGS=${CMAKE_CURRENT_BINARY_DIR}/${name}.machine.ini"
          "WELLOG_USER_SETTINGS=${CMAKE_CURRENT_BINARY_DIR}/${name}.user.ini"
          "WELLOG_FREE_SETTINGS=${CMAKE_CURRENT_BINARY_DIR}/${name}.free.ini")
  if(WELLOG_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # One ctest entry per executable: the cases of one file share its settings files and
  # must not run in parallel with each other.
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
