# Build helpers shared by every folder.

# Adds every direct sub-folder of DIR (relative to the calling folder) that has a CMakeLists.txt,
# in name order, except those named after EXCLUDE.
function(korvane_add_subdirectories dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child})
    if(IS_DIRECTORY ${path} AND EXISTS ${path}/CMakeLists.txt AND NOT child IN_LIST ARG_EXCLUDE)
      add_subdirectory(${path})
    endif()
  endforeach()
endfunction()

# korvane_add_library(name [SHARED] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A subsystem or platform library; its folder's parent (src/ or src/platform/) is on the include path,
# so code includes "app/AppFolder.h", "media/Decoder.h" and the like.
function(korvane_add_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a folder that has no code yet
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# korvane_add_test(name SOURCES ... LIBS ... [NONGUI])
# One test executable per file, run through CTest on the offscreen platform with its own program folder.
# NONGUI labels tests that show no window (`ctest -L nongui` runs just those); GUI tests are labelled gui.
function(korvane_add_test name)
  cmake_parse_arguments(ARG "NONGUI" "" "SOURCES;LIBS" ${ARGN})
  set(labels gui)
  if(ARG_NONGUI)
    set(labels nongui)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvane_testmain ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVANE_AUDIO=null;KORVANE_TEST_SOURCE=${PROJECT_SOURCE_DIR}"
               TIMEOUT 300 LABELS ${labels})
endfunction()

# korvane_tests_start_web_engine(test ...)
# Marks test executables that start the web engine: under the sanitizers they leave off the one check that
# the prebuilt engine fails inside its own code (tests/common/WebEngineSanitizer.cpp).
function(korvane_tests_start_web_engine)
  if(KORVANE_SANITIZE)
    foreach(test IN LISTS ARGN)
      target_sources(${test} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/WebEngineSanitizer.cpp)
    endforeach()
  endif()
endfunction()

# The C++ sources and headers of the calling folder.
function(korvane_folder_sources var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# korvane_add_tests(LIBS ... [NONGUI])
# One test executable for each *_test.cpp of the calling folder, named <folder>_<file>.
function(korvane_add_tests)
  cmake_parse_arguments(ARG "NONGUI" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(flag)
  if(ARG_NONGUI)
    set(flag NONGUI)
  endif()
  foreach(test IN LISTS tests)
    get_filename_component(base ${test} NAME_WE)
    korvane_add_test(${folder}_${base} SOURCES ${test} LIBS ${ARG_LIBS} ${flag})
  endforeach()
endfunction()
