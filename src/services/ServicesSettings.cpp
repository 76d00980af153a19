/*
 * Turns JSON text into settings by starting from the defaults and overwriting a field only once
 * its entry has passed its check. Load reads the file and hands the text to FromText, which parses
 * it, fetches the sections and passes their entries to a Reader. The Reader logs a refused entry
 * and copies the same line to the caller's error list, so one bad entry does not cost the others.
 * The remaining functions pick a rating page by build platform, pick a logo by language, and
 * decide which links are accepted.
 */
#include "services/ServicesSettings.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using engine::json::Json;

// Holds the file name and the optional error list so that the checks report alike. The out
// parameters are written only on success; that is how a default survives a missing or refused
// entry.
class Reader {
public:
    Reader(std::string_view fileName, std::vector<std::string>* errors)
        : m_FileName(fileName), m_Errors(errors)
    {
    }

    void Fail(std::string_view entry, std::string_view why)
    {
        std::string line = fmt::format("[Services] {}: {}: {}", m_FileName, entry, why);
        engine::log::Error("{}", line);
        if (m_Errors != nullptr) {
            m_Errors->push_back(std::move(line));
        }
    }

    void Page(const Json& object, std::string_view key, std::string_view entry, std::string& out)
    {
        // A missing key is not an error and is passed over without a log line.
        if (!object.is_object() || !object.contains(key)) {
            return;
        }
        const Json& value = object.at(key);
        if (!value.is_string()) {
            Fail(entry, "not a text");
            return;
        }
        const auto url = value.get<std::string>();
        // An empty text is let through before the link check, which would refuse it, because it is
        // the valid way to say that there is no page.
        if (!url.empty() && !ServicesSettings::IsAcceptablePage(url)) {
            Fail(entry, "not an http or https link");
            return;
        }
        out = url;
    }

    // A positive, finite number of minutes or seconds.
    void Positive(const Json& object, std::string_view key, std::string_view entry, float& out)
    {
        if (!object.is_object() || !object.contains(key)) {
            return;
        }
        const Json& value = object.at(key);
        if (!value.is_number()) {
            Fail(entry, "not a number");
            return;
        }
        const double number = value.get<double>();
        // One million itself still passes; anything above it is refused with the same message as
        // zero or a negative number.
        if (!std::isfinite(number) || number <= 0.0 || number > 1.0e6) {
            Fail(entry, "must be a positive number");
            return;
        }
        out = static_cast<float>(number);
    }

    // Growth may be 0 (the pause never grows), never negative.
    void NonNegative(const Json& object, std::string_view key, std::string_view entry, float& out)
    {
        // Only an exact 0 is settled here, since Positive would refuse it. A missing key, a wrong
        // type or a negative number goes on to Positive and is handled there.
        if (object.is_object() && object.contains(key) && object.at(key).is_number() &&
            object.at(key).get<double>() == 0.0) {
            out = 0.0f;
            return;
        }
        Positive(object, key, entry, out);
    }

    // Gives back a section that is sure to be an object, so callers can look up keys without
    // testing. The root must be an object itself, and the result may point into it, so it must not
    // be used after the root is gone.
    const Json& Section(const Json& root, std::string_view key)
    {
        // Static because it is returned by reference; a local object would be gone when the caller
        // reads it.
        static const Json kEmpty = Json::object();
        if (!root.contains(key)) {
            return kEmpty;
        }
        const Json& section = root.at(key);
        if (!section.is_object()) {
            Fail(key, "not an object");
            return kEmpty;
        }
        return section;
    }

private:
    std::string m_FileName;
    std::vector<std::string>* m_Errors;
};

} // namespace

const std::string& ServicesSettings::RatePageForThisPlatform() const
{
#if defined(__ANDROID__)
    return m_RatePageAndroid;
#elif defined(__APPLE__)
    return m_RatePageIos;
#else
    return m_RatePageDesktop;
#endif
}

std::string ServicesSettings::MoreGamesLogoFor(std::string_view language) const
{
    // The map's std::less<> lets find take the string_view directly, without building a
    // std::string first.
    if (const auto it = m_MoreGamesLogos.find(language); it != m_MoreGamesLogos.end()) {
        return it->second;
    }
    if (const auto it = m_MoreGamesLogos.find("English"); it != m_MoreGamesLogos.end()) {
        return it->second;
    }
    return {};
}

bool ServicesSettings::IsAcceptablePage(std::string_view url)
{
    const auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
                   return p == std::tolower(static_cast<unsigned char>(u));
               });
    };
    if (!startsWith("https://") && !startsWith("http://")) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

ServicesSettings ServicesSettings::FromText(std::string_view text, std::string_view fileName,
                                            std::vector<std::string>* errors)
{
    ServicesSettings settings;
    Reader reader(fileName, errors);
    auto parsed = engine::json::Parse(text);
    // A failed parse is tested first, so the value is touched only when there is one. The sections
    // below are references into it, so parsed has to stay alive to the end of the function.
    if (!parsed || !parsed.value->is_object()) {
        reader.Fail("file", parsed ? std::string("not a JSON object") : parsed.error);
        return settings;
    }
    const Json& root = *parsed.value;

    const Json& rate = reader.Section(root, "rateAppPages");
    reader.Page(rate, "android", "rateAppPages.android", settings.m_RatePageAndroid);
    reader.Page(rate, "ios", "rateAppPages.ios", settings.m_RatePageIos);
    reader.Page(rate, "desktop", "rateAppPages.desktop", settings.m_RatePageDesktop);

    const Json& more = reader.Section(root, "moreGames");
    reader.Page(more, "storePage", "moreGames.storePage", settings.m_MoreGamesStorePage);
    if (more.contains("logos")) {
        const Json& logos = more.at("logos");
        if (!logos.is_object()) {
            reader.Fail("moreGames.logos", "not an object");
        } else {
            for (const auto& [language, logo] : logos.items()) {
                if (!logo.is_string() || logo.get<std::string>().empty()) {
                    reader.Fail("moreGames.logos." + language, "not a texture name");
                    // Only this language is dropped; MoreGamesLogoFor then falls back to the
                    // English logo for it, if there is one.
                    continue;
                }
                settings.m_MoreGamesLogos[language] = logo.get<std::string>();
            }
        }
    }

    const Json& ad = reader.Section(root, "adOffer");
    AdOfferTimings& t = settings.m_AdOffer;
    reader.Positive(ad, "firstOfferInSec", "adOffer.firstOfferInSec", t.m_FirstOfferInSec);
    reader.Positive(ad, "timeBetweenAdOffersInMin", "adOffer.timeBetweenAdOffersInMin",
                    t.m_TimeBetweenAdOffersInMin);
    reader.Positive(ad, "timeBetweenWatchingInMin", "adOffer.timeBetweenWatchingInMin",
                    t.m_TimeBetweenWatchingInMin);
    reader.NonNegative(ad, "timerThresholdIncrease", "adOffer.timerThresholdIncrease",
                       t.m_TimerThresholdIncrease);
    reader.Positive(ad, "offerDurationInMin", "adOffer.offerDurationInMin", t.m_OfferDurationInMin);
    reader.Positive(ad, "offerDurationInMin_Accessible", "adOffer.offerDurationInMin_Accessible",
                    t.m_OfferDurationInMin_Accessible);

    const Json& video = reader.Section(root, "showcaseVideo");
    // Starts from the default, so a missing or refused entry passes the minimum check without a
    // second error. For example, 10 is logged and raised to 15, while -3 is refused by Positive
    // and leaves the default 15.
    float seconds = settings.m_ShowcaseVideoSeconds;
    reader.Positive(video, "durationInSec", "showcaseVideo.durationInSec", seconds);
    if (seconds < kMinimumShowcaseSeconds) {
        reader.Fail("showcaseVideo.durationInSec", "shorter than 15 seconds");
        seconds = kMinimumShowcaseSeconds;
    }
    settings.m_ShowcaseVideoSeconds = seconds;
    return settings;
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file,
                                        std::vector<std::string>* errors)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The temporary Reader reports the failure in the same format as the entry checks, and the
        // caller gets plain defaults.
        Reader(file.filename().string(), errors).Fail("file", "cannot be read");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.filename().string(), errors);
}

std::filesystem::path ServicesSettings::DefaultFile()
{
    return std::filesystem::path(HM_ASSETS_DIR) / "data" / "services.json";
}
