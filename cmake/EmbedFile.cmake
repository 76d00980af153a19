# Writes a C++ source holding a file's bytes, so that the executable carries it wherever it is
# installed. Run with -P: -DINPUT=<file> -DOUTPUT=<.cpp> -DNAME=<variable> -DNAMESPACE=<ns>
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes
    "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Written by the build from ${INPUT}; not to be edited.\n#include <cstddef>\n\n\
namespace ${NAMESPACE} {\nextern const unsigned char ${NAME}[] = {\n${bytes}};\n\
extern const std::size_t ${NAME}Size = ${size};\n} // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
