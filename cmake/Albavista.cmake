# Build helpers shared by every folder.

# albavista_utf16_file(SOURCE DESTINATION): writes a UTF-8 text source kept in git as the
# UTF-16LE file with byte-order mark and CR LF line ends that the programs read.
function(albavista_utf16_file source destination)
    get_filename_component(dest_dir "${destination}" DIRECTORY)
    add_custom_command(
        OUTPUT "${destination}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dest_dir}"
        COMMAND utf16text "${source}" "${destination}"
        DEPENDS utf16text "${source}"
        COMMENT "UTF-16 ${destination}"
        VERBATIM)
endfunction()

# albavista_copy_file(SOURCE DESTINATION): copies a file unchanged into the program folder.
function(albavista_copy_file source destination)
    get_filename_component(dest_dir "${destination}" DIRECTORY)
    add_custom_command(
        OUTPUT "${destination}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dest_dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${destination}"
        DEPENDS "${source}"
        VERBATIM)
endfunction()

# albavista_test(NAME SOURCES... LIBS ...): one GoogleTest executable with its tests discovered.
function(albavista_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ALBAVISTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        ALBAVISTA_PROGRAM_DIR="${ALBAVISTA_PROGRAM_DIR}"
        ALBAVISTA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# albavista_add_subfolders(): adds every subfolder of the current folder that has a
# CMakeLists.txt, in name order, found again when folders come or go. EXCEPT names folders to skip.
function(albavista_add_subfolders)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB folders CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT folders)
    foreach(folder IN LISTS folders)
        if(NOT folder IN_LIST ARG_EXCEPT AND IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${folder}"
           AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()
