# Each folder of src/ is one static library of its plain C++ files; its qt/ subfolder, when the
# window program is built, is a second library on top of it. Folders name each other as
# dependencies; they name only folders below them, so the targets form no cycle.

function(twf_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;QT_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(target twf_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(TARNWICKFOLD_GUI)
    file(GLOB qt_sources CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/qt/*.h)
    if(qt_sources)
      add_library(${target}_qt STATIC ${qt_sources})
      target_link_libraries(${target}_qt PUBLIC ${target} Qt6::Widgets ${ARG_QT_DEPS})
      set_target_properties(${target}_qt PROPERTIES AUTOMOC ON AUTORCC ON)
    else()
      add_library(${target}_qt INTERFACE)
      target_link_libraries(${target}_qt INTERFACE ${target} Qt6::Widgets ${ARG_QT_DEPS})
    endif()
  endif()
endfunction()

# One test program per folder of tests/ (plain C++), and one more for its qt/ subfolder.
function(twf_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;QT_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_executable(test_${folder} ${sources})
    target_link_libraries(test_${folder} PRIVATE twf_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(test_${folder} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}")
  endif()
  if(TARNWICKFOLD_GUI)
    file(GLOB qt_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/qt/*.cpp)
    if(qt_sources)
      add_executable(test_${folder}_qt ${qt_sources})
      target_link_libraries(test_${folder}_qt PRIVATE twf_test_support ${ARG_QT_DEPS}
        Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
      set_target_properties(test_${folder}_qt PROPERTIES AUTOMOC ON AUTORCC ON)
      gtest_discover_tests(test_${folder}_qt DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder};qt")
    endif()
  endif()
endfunction()
