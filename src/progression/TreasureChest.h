#pragma once
// Treasure chests on the world map: what a chest holds (decided when it is tapped), opening it,
// and the map's one chest at a time at one of thirteen fixed places. When a chest comes and goes
// is the controller's chest timer.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class Gameplay;

struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(MapPoint, MapPoint) = default;
};

// What the chest asks of the screens; headless nothing is shown.
class TreasureChestPresenter {
public:
    virtual ~TreasureChestPresenter() = default;
    virtual void ShowChest(MapPoint /*position*/) {}
    // The opening: popups, particles and the opening sound (quieter with the screen reader).
    virtual void ShowOpened(bool /*gems*/, std::uint32_t /*amount*/, bool /*screenReader*/) {}
    // The fade of a chest that was not opened in time.
    virtual void FadeOut() {}
};

struct TreasureChestContent {
    bool m_ChestHasGems = false;
    std::uint32_t m_GoldValue = 0;
    std::int32_t m_GemValue = 0;
};

class TreasureChest {
public:
    explicit TreasureChest(MapPoint position) : m_Position(position) {}

    // Half the time 1 to 3 gems; otherwise money from the player's money, the farm, furnace and
    // mine owned, a random factor and the TreasureChestValue modifier.
    static TreasureChestContent GenerateChestContent(const Gameplay& game);

    // The first tap opens it and pays; later taps, and taps while the game catches up, do
    // nothing (false).
    bool OnClick(Gameplay& game, TreasureChestPresenter& presenter);

    bool m_ChestHasGems = false;
    std::uint32_t m_GoldValue = 0;
    std::int32_t m_GemValue = 0;
    MapPoint m_Position;
    bool m_WasOpened = false;
};

// GameWorld's chest: the one on the map and where chests may appear.
class TreasureChestMap {
public:
    static constexpr std::array<MapPoint, 13> m_TreasureChestPositions{{{-406, 830},
                                                                        {-877, 785},
                                                                        {-943, 392},
                                                                        {-467, -88},
                                                                        {-859, -469},
                                                                        {-902, -826},
                                                                        {-62, -814},
                                                                        {275, -826},
                                                                        {897, -643},
                                                                        {936, -28},
                                                                        {80, 516},
                                                                        {363, 442},
                                                                        {932, 829}}};

    // `game` must outlive the map.
    explicit TreasureChestMap(Gameplay& game);

    void SetPresenter(TreasureChestPresenter* presenter);
    // A chest still on the map is removed first.
    void SpawnTreasureChest();
    void RemoveTreasureChest();
    void TreasureChestHasBeenOpened() { m_TreasureChest.reset(); }
    bool HasTreasureChest() const { return m_TreasureChest != nullptr; }
    const TreasureChest* GetTreasureChest() const { return m_TreasureChest.get(); }
    static MapPoint GetRandomTreasureChestPosition();
    void CleanupTreasureChestFX() {}

    // The player taps the chest on the map: opens it and takes it off the map. The content, or
    // nullopt when there was no chest or the tap did not count.
    std::optional<TreasureChestContent> OpenTreasureChest();

private:
    Gameplay& m_Game;
    TreasureChestPresenter m_NoPresenter;
    TreasureChestPresenter* m_Presenter = &m_NoPresenter;
    std::unique_ptr<TreasureChest> m_TreasureChest;
};
