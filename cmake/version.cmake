# The programs' version line: the project's VERSION, and the commit when the sources are a git
# checkout. The commit is read on every build, but the header is only rewritten when its text
# changes, so a build without a new commit recompiles nothing.
set(ZOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ZOR_VERSION_HEADER ${ZOR_GENERATED_DIR}/zor_version.h)
set(zor_version_command ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION} -DOUTPUT=${ZOR_VERSION_HEADER}
    -P ${CMAKE_CURRENT_LIST_DIR}/write_version.cmake)
# Once now, so that the header is there for the first compile and for editors' indexers.
execute_process(COMMAND ${zor_version_command} COMMAND_ERROR_IS_FATAL ANY)
add_custom_target(zor_version COMMAND ${zor_version_command} BYPRODUCTS ${ZOR_VERSION_HEADER}
                  VERBATIM)
include_directories(${ZOR_GENERATED_DIR})
