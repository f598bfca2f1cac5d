# cmake -P: fills a manual page template from a program's --help and gzips it.
#   -DPROGRAM=<executable or empty>  -DTEMPLATE=<x.1.in>  -DOUTPUT=<x.1.gz>  -DVERSION=<v>
set(help "")
if(PROGRAM)
    execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
    endif()
    # troff: a backslash is \e; a line must not start with a dot or an apostrophe.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(REGEX REPLACE "\n$" "" help "${help}")
endif()
file(READ ${TEMPLATE} page)
string(REPLACE "@HELP@" "${help}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
get_filename_component(plain ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${plain} "${page}")
# gzip -n: no name or time stamp, so the package is reproducible.
execute_process(COMMAND gzip -9nf ${folder}/${plain} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed for ${folder}/${plain}")
endif()
