#pragma once
// Shared by the fuzz targets: a quiet log, a fresh in-memory store and a save set to import over.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline void QuietLog()
{
    engine::log::SetSink([](engine::log::Level, std::string_view) {});
}

// A fresh store holding a small save set, flushed, so that any later write shows as pending.
inline std::unique_ptr<SaveGame> FreshSave()
{
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame::ResetStatics();
    auto save = std::make_unique<SaveGame>();
    save->playerData_HighFrequency.m_Money = 4321;
    save->playerData_LowFrequency.m_LocationOwned[3] = true;
    save->GetLocationData(DatabaseIdentifiers::LocationTypes::Farm)->buildingData.resize(2);
    save->SaveAll();
    return save;
}

} // namespace fuzz
