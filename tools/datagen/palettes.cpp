// colors.pal (the flight's base palette: the whole plan) and backview.pal (the rear view's
// tail colours, black elsewhere so that its merge keeps every other colour).
#include "tools/datagen/datagen.h"
#include "tools/datagen/palette_plan.h"

namespace {

void write_palettes(const std::string& dir)
{
    datagen::Bytes colors(768, 0);
    datagen::plan::fill_all(colors.data());
    datagen::write_file(dir, "colors.pal", colors);

    datagen::Bytes backview(768, 0);
    datagen::plan::fill_rear_view(backview.data());
    datagen::write_file(dir, "backview.pal", backview);
}

}   // namespace

DATAGEN_MODULE("palettes", write_palettes);
