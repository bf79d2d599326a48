# cmake -DOUT=<file.cpp> -DNAMESPACE=<ns> -DSYMBOL=<array> -DFILES=<a;b;...> -P embed.cmake
# Writes a C++ file with one {name, bytes} entry per input file (name = file name without its
# extension), so text and images ship inside the program.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(count 0)
foreach(f IN LISTS FILES)
  get_filename_component(name ${f} NAME_WE)
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" len)
  math(EXPR size "${len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND body "static const unsigned char k_${count}[] = {${hex} 0};\n")
  string(APPEND entries "  {\"${name}\", k_${count}, ${size}},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Generated at build time; do not edit.\n#include <cstddef>\nnamespace ${NAMESPACE} {\nstruct EmbeddedFile { const char* name; const unsigned char* data; std::size_t size; };\n${body}\nextern const EmbeddedFile ${SYMBOL}[] = {\n${entries}  {nullptr, nullptr, 0}};\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
