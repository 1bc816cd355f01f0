// ascenery.dat and pscenery.dat: the generated world (tools/datagen/world), lit by a sun in
// the east for the morning and in the west for the afternoon.
#include "tools/datagen/datagen.h"
#include "tools/datagen/world/world.h"

namespace datagen::world {

namespace {

void write_world_maps(const std::string& dir)
{
    const World& world = generated_world();
    write_file(dir, "ascenery.dat", world.maps[SUN_MORNING]);
    write_file(dir, "pscenery.dat", world.maps[SUN_AFTERNOON]);
}

}   // namespace

}   // namespace datagen::world

DATAGEN_MODULE("world_maps", datagen::world::write_world_maps);
