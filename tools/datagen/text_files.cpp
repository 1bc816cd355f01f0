// fipath.dat: the directory of the instructor's voice clips, a prefix the clip names are
// appended to.
#include "tools/datagen/datagen.h"

namespace {

void write_text_files(const std::string& dir) { datagen::write_text(dir, "fipath.dat", "voice/\n"); }

}   // namespace

DATAGEN_MODULE("text_files", write_text_files);
