# cmake -DROOT=FOLDER -DPATTERN=REGEX -DWHY=TEXT [-DSTAMP=FILE] -P VeskForbid.cmake
# Fails, naming each line, when a .cpp or .h file under FOLDER has a line that matches REGEX;
# else touches STAMP. The build runs it through vesk_forbid() (VeskScope.cmake).
file(GLOB_RECURSE files "${ROOT}/*.cpp" "${ROOT}/*.h")
set(found "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "${PATTERN}")
    foreach(line IN LISTS lines)
        string(APPEND found "\n  ${file}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "${WHY}:${found}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
