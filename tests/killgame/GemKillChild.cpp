// Makes one gem purchase on a real store file and is then killed before any later save:
//   hm_gem_kill_child <data folder> <location|worker|homestead|grant>
// After a whole save with gems to spare it makes the purchase, prints "1" once the action has
// returned, and waits to be killed.
#include "actions/PlayerActions.h"
#include "engine/Log.h"
#include "host/GameHost.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: hm_gem_kill_child <data folder> <location|worker|homestead|grant>\n");
        return 2;
    }
    engine::log::SetSink([](engine::log::Level, std::string_view) {});
    GameHostOptions options;
    options.storeFile = std::filesystem::path(argv[1]) / "preferences.db";
    GameHost session(options);
    if (!session.CatalogueOk()) {
        return 2;
    }
    const GameParts parts = session.Parts();
    const std::string what = argv[2];
    using L = Database::LocationTypes;
    actions::Perform(parts, actions::Grant{2000, 500});
    actions::Perform(parts, actions::BuyLocation{L::Lumberyard, actions::Payment::Gold});
    session.Game().SaveGame_Full();

    MaybeRefusal refused;
    if (what == "location") {
        refused = actions::Perform(parts, actions::BuyLocation{L::Farm, actions::Payment::Gems})
                      .Refused();
    } else if (what == "worker") {
        refused =
            actions::Perform(parts, actions::Automate{L::Lumberyard, 0, actions::Payment::Gems})
                .Refused();
    } else if (what == "grant") {
        // Gems from a chest, the princess, a quest or a video arrive the same way.
        refused = actions::Perform(parts, actions::Grant{0, 25}).Refused();
    } else if (what == "homestead") {
        refused =
            actions::Perform(parts, actions::BuildHomestead{actions::Payment::Gems}).Refused();
    } else {
        return 2;
    }
    if (refused) {
        std::fprintf(stderr, "%s\n", refused->message.c_str());
        return 3;
    }
    if (write(STDOUT_FILENO, "1\n", 2) != 2) {
        return 4;
    }
    for (;;) {
        pause();
    }
}
