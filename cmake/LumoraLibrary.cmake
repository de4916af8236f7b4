# Each source folder is one static library whose sources are the files in it, so a new
# file needs no edit of the build; lumora_add_library(<target> <deps...>).
function(lumora_add_library target)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${all})
    lumora_compile_in_units(${target} ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    # A folder whose first sources are still to come.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# Nearly all of a compile is reading the Qt headers: one compile per eight files of a folder
# reads them once for all of them. The unit files name their sources relative to themselves,
# so a unit is the same text in every clone and ccache finds it from another clone without
# preprocessing it (CMake's own unity build writes each clone's absolute paths).
# lumora_compile_in_units(<target> <sources...>)
function(lumora_compile_in_units target)
  set(unit_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
  set(batches "")
  set(batch "")
  set(count 0)
  foreach(source ${ARGN})
    file(RELATIVE_PATH rel ${unit_dir} ${source})
    string(APPEND batch "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL 8)
      list(APPEND batches "${batch}")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  if(batch)
    list(APPEND batches "${batch}")
  endif()
  set(index 0)
  foreach(text IN LISTS batches)
    # Rewritten only when its text changes, so a configure run rebuilds nothing by itself.
    set(unit ${unit_dir}/unit_${index}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
    target_sources(${target} PRIVATE ${unit})
    math(EXPR index "${index} + 1")
  endforeach()
  # The folder's own files stay in the target (automoc reads them) but compile only in a unit.
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Every tst_*.cpp in a test folder is one test executable registered with CTest.
# lumora_add_tests(<deps...>)
function(lumora_add_tests)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(test_source ${tests})
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${prefix}_${name})
    # The test's own "tst_<name>.moc", made by moc from the test file alone: moc needs none of
    # the headers for a test class, and following them (as automoc does with every include path
    # of the target) took most of a second or two per test.
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    set(moc_file ${moc_dir}/${name}.moc)
    add_custom_command(OUTPUT ${moc_file}
                       COMMAND Qt6::moc ${test_source} -o ${moc_file}
                       DEPENDS ${test_source} Qt6::moc
                       COMMENT "moc ${name}.cpp" VERBATIM)
    add_executable(${target} ${test_source} ${moc_file})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_include_directories(${target} PRIVATE ${moc_dir})
    target_link_libraries(${target} PRIVATE lumora_test_support Qt6::Test ${ARGN})
    # Precompiled Qt test headers, in the variant with widgets when the test reaches Qt Widgets
    # (QTest then brings its widget functions): tests/support/CMakeLists.txt.
    if(LUMORA_PRECOMPILED_TEST_HEADERS)
      lumora_reached_links(reached vias ${target})
      if(Qt6::Widgets IN_LIST reached)
        target_precompile_headers(${target} REUSE_FROM lumora_test_headers_widgets)
      else()
        target_precompile_headers(${target} REUSE_FROM lumora_test_headers)
      endif()
    endif()
    add_test(NAME ${target} COMMAND ${target})
    # A tab order Qt refused (widgets not yet in one window) only warns: the test fails on it.
    set_tests_properties(${target} PROPERTIES TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      FAIL_REGULAR_EXPRESSION "QWidget::setTabOrder")
  endforeach()
endfunction()

# Every target <target> reaches through what it links, directly or through the libraries it
# links (targets only, <target> first), and beside each the target that links it.
# lumora_reached_links(<reached-var> <via-var> <target>)
function(lumora_reached_links reached_var via_var target)
  set(pending ${target})
  set(pending_via ${target})
  set(seen "")
  set(vias "")
  while(pending)
    list(POP_FRONT pending current)
    list(POP_FRONT pending_via via)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    list(APPEND vias ${via})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      list(APPEND pending ${link})
      list(APPEND pending_via ${current})
    endforeach()
  endwhile()
  set(${reached_var} ${seen} PARENT_SCOPE)
  set(${via_var} ${vias} PARENT_SCOPE)
endfunction()

# Stops the configuration when <target> links any of the forbidden targets, directly or
# through the libraries it links. lumora_forbid_links(<target> <forbidden...>)
function(lumora_forbid_links target)
  lumora_reached_links(reached vias ${target})
  foreach(link via IN ZIP_LISTS reached vias)
    if(link IN_LIST ARGN)
      message(FATAL_ERROR "${target} must not link ${link} (reached through ${via}): "
                          "see docs/architecture.md, layers")
    endif()
  endforeach()
endfunction()
