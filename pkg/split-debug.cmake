# Splits a program into a stripped copy and its debug symbols, found by the
# program's build id as debuggers look for them:
# cmake -DPROGRAM=... -DSTRIPPED=... -DDEBUG_ROOT=... -P split-debug.cmake
# DEBUG_ROOT/.build-id/xx/rest.debug; the folder is emptied first, so the
# symbols of earlier builds do not pile up in the package.
find_program(OBJCOPY objcopy REQUIRED)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -n ${PROGRAM} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${PROGRAM} has no build id")
endif()
set(debug ${DEBUG_ROOT}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
file(REMOVE_RECURSE ${DEBUG_ROOT})
get_filename_component(dir ${debug} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections ${PROGRAM} ${debug}
                COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND ${OBJCOPY} --strip-unneeded --remove-section=.comment --remove-section=.note
                        --add-gnu-debuglink=${debug} ${PROGRAM} ${STRIPPED}
                COMMAND_ERROR_IS_FATAL ANY)
