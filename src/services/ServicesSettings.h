#pragma once
// The outward-facing settings of the platform services, read from assets/data/services.json: the
// rating pages per platform, the promoted game's store page and logos, the ad offer's timings and
// the length of the in-game showcase video.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ServicesSettings {
    struct AdOfferTimings {
        float m_FirstOfferInSec = 120.0f;
        float m_TimeBetweenAdOffersInMin = 3.0f;
        float m_TimeBetweenWatchingInMin = 1.5f;
        float m_TimerThresholdIncrease = 0.2f;
        float m_OfferDurationInMin = 1.0f;
        float m_OfferDurationInMin_Accessible = 2.5f;
    };

    static constexpr float kMinimumShowcaseSeconds = 15.0f;

    // Empty pages mean "no page": the buttons that would open them do nothing but log.
    std::string m_RatePageAndroid;
    std::string m_RatePageIos;
    std::string m_RatePageDesktop;
    std::string m_MoreGamesStorePage;
    // Logo texture of the promoted game by dictionary language ("English", "German", ...).
    std::map<std::string, std::string, std::less<>> m_MoreGamesLogos;
    AdOfferTimings m_AdOffer;
    float m_ShowcaseVideoSeconds = kMinimumShowcaseSeconds;

    // The rating page of the platform the game was built for.
    const std::string& RatePageForThisPlatform() const;
    // The logo for a language, else the English one, else "".
    std::string MoreGamesLogoFor(std::string_view language) const;

    // Reads the settings; a missing or broken file, or a broken entry, is logged (file and entry
    // named) and that part keeps its default. `errors` receives the same lines.
    static ServicesSettings Load(const std::filesystem::path& file,
                                 std::vector<std::string>* errors = nullptr);
    static ServicesSettings FromText(std::string_view text, std::string_view fileName,
                                     std::vector<std::string>* errors = nullptr);
    static std::filesystem::path DefaultFile();

    // Only absolute http(s) links without spaces or control characters are kept: the page is
    // handed to the system's link handler, which would act on whatever else it names.
    static bool IsAcceptablePage(std::string_view url);
};
