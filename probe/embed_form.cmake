# Turns a text form file into a header holding it as a string constant.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "// Generated from ${NAME}: the form's stored layout.\n#pragma once\n\ninline constexpr char ${SYMBOL}[] = R\"KFM(${text})KFM\";\n")
