# Builds each probe of tests/layers/CMakeLists.txt, given as "target|verdict|header,...": an
# allowed one must compile, a refused one must fail because its header is not found.
set(failures 0)
string(REPLACE "," ";" probes "${PROBES}")
foreach(probe IN LISTS probes)
    string(REPLACE "|" ";" fields "${probe}")
    list(GET fields 0 target)
    list(GET fields 1 verdict)
    list(GET fields 2 header)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # GCC says "h: No such file or directory", clang "'h' file not found".
    string(REGEX MATCH "${header}'?:? (No such file or directory|file not found)" missing
        "${output}")
    if(verdict STREQUAL "allowed" AND NOT result EQUAL 0)
        message(SEND_ERROR "${target}: should compile, but:\n${output}")
        math(EXPR failures "${failures} + 1")
    elseif(verdict STREQUAL "refused" AND (result EQUAL 0 OR NOT missing))
        message(SEND_ERROR "${target}: ${header} should not be found, but:\n${output}")
        math(EXPR failures "${failures} + 1")
    else()
        message(STATUS "${target}: ${verdict}")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} layer probe(s) did not behave")
endif()
