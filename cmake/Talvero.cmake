# Build helpers shared by every folder. Each source folder is one library
# named after its path (platform/rtf -> platform_rtf); a folder adds itself by
# holding a CMakeLists.txt, so new units need no edit of a shared file.

# Adds every folder below DIR that has a CMakeLists.txt, outermost first.
function(talvero_add_subdirectories dir)
  set(base "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  if(NOT IS_DIRECTORY "${base}")
    return()
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${base}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(sub "${list_file}" DIRECTORY)
    # Only folders whose parent chain up to DIR has no CMakeLists.txt of its
    # own are added here; nested ones are the parent's business.
    get_filename_component(parent "${sub}" DIRECTORY)
    set(nested FALSE)
    while(NOT parent STREQUAL base AND NOT parent STREQUAL "/")
      if(EXISTS "${parent}/CMakeLists.txt")
        set(nested TRUE)
      endif()
      get_filename_component(parent "${parent}" DIRECTORY)
    endwhile()
    if(NOT nested)
      add_subdirectory("${sub}")
    endif()
  endforeach()
endfunction()

# The library name of the current folder: its path relative to the project
# with "/" turned into "_".
function(talvero_folder_name out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" name "${rel}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# talvero_library([NAME name] [DEPS target...] [EXCLUDE file...])
# A static library of every .cpp/.h in the current folder except main.cpp.
function(talvero_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_NAME)
    set(name "${ARG_NAME}")
  else()
    talvero_folder_name(name)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
endfunction()

# talvero_program(NAME name DIR output-folder [SOURCES ...] DEPS target...)
function(talvero_program)
  cmake_parse_arguments(ARG "" "NAME;DIR" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ARG_DIR}")
  add_dependencies(programs ${ARG_NAME})
endfunction()

# talvero_data(TARGET target DIR output-folder FILES file...)
# Copies shipped data files beside a program whenever they change.
function(talvero_data)
  cmake_parse_arguments(ARG "" "TARGET;DIR" "FILES" ${ARGN})
  foreach(f IN LISTS ARG_FILES)
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    get_filename_component(fname "${abs}" NAME)
    add_custom_command(TARGET ${ARG_TARGET} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_DIR}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${abs}" "${ARG_DIR}/${fname}"
      VERBATIM)
  endforeach()
endfunction()

# talvero_test([NAME name] LIBS target... [SOURCES ...])
# One test program of every .cpp in the current folder, run by CTest on the
# offscreen platform. CTest runs it as a few processes, each a share of its
# cases (the test framework's own sharding): starting a process costs more
# than most cases do, so one process a case would spend most of the suite's
# time starting up, while one process a program would leave the long
# programs running alone at the end.
function(talvero_test)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;SOURCES" ${ARGN})
  if(ARG_NAME)
    set(name "${ARG_NAME}")
  else()
    talvero_folder_name(name)
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  # A fixture in an unnamed namespace of a file compiled as part of a
  # unity source is not a fault (GCC's warning; clang has none of the kind).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE tests_support ${ARG_LIBS})
  # A share for about every ten test definitions in the sources.
  set(definitions 0)
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "\\.cpp$")
      file(STRINGS "${source}" found REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
      list(LENGTH found count)
      math(EXPR definitions "${definitions} + ${count}")
    endif()
  endforeach()
  math(EXPR shards "(${definitions} + 9) / 10")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  # The shared test main gives every test process a private home and XDG
  # folders of its own.
  foreach(index RANGE ${last})
    add_test(NAME "${name}/${index}" COMMAND ${name})
    set_tests_properties("${name}/${index}" PROPERTIES TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# talvero_benchmark(NAME name SOURCES ... LIBS ...)
function(talvero_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;SOURCES" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# talvero_fuzzer(NAME name SOURCES ... LIBS ...)
# A libFuzzer target built from the libraries it reads through, as
# <build>/fuzz/<name>/fuzzer; part of the target "fuzzers".
function(talvero_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;SOURCES" ${ARGN})
  set(target "fuzz_${ARG_NAME}")
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME fuzzer
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz/${ARG_NAME}")
  add_dependencies(fuzzers ${target})
endfunction()
