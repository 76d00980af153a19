/*
 * Shows one help topic as a heading, a main text and two picture cards, with a button to close it.
 * The constructor builds the widgets with empty texts and lays them out; Init then picks the
 * topic's row from a constant table and fills the same widgets, so they can be filled again for
 * another topic. Closing takes two steps: CloseWindow starts the closing tween, and the callback
 * given to that tween calls CloseTweenDone, which asks the screen system to close the window.
 */
#include "ui/guidance/HelpWindow.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <array>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

constexpr float kHelpFrameWidth = 500.0f;
// Also sets where a card's words begin: 84 + 28 = 112 from its left edge, which leaves 14 before
// the picture and 14 after it.
constexpr float kPicture = 84.0f;

// One illustrated card: `header` and `text` are localization keys, `sprite` is the name of a
// picture.
struct Section {
    const char* header;
    const char* text;
    const char* sprite;
};

// One row per topic. Init takes the first row whose topic matches, so a second row for the same
// topic would not be reached.
struct TopicTexts {
    HelpWindowTopic topic;
    const char* header;
    const char* mainText;
    Section first;
    Section second;
};

// LOCATION takes its header and text from the catalogue.
constexpr std::array<TopicTexts, 7> kTopics{{
    {HelpWindowTopic::WORLDMAP,
     "WorldMap",
     "FlavorText_WorldMap",
     {"EnterLocations", "EnterLocations_Desc", "tools"},
     {"BuyLocations", "BuyLocations_Desc", "building_plot"}},
    {HelpWindowTopic::CITY,
     "City",
     "FlavorText_City",
     {"SellProducts", "SellProducts_Desc", "gold"},
     {"Upgrade_Storage", "BuyStorage_Desc", "storage"}},
    {HelpWindowTopic::CASTLE,
     "Castle",
     "FlavorText_Castle",
     {"Boosts", "Boosts_Desc", "boost_potion"},
     {"Quests", "Quests_Desc", "icon_checkmark"}},
    {HelpWindowTopic::BUYLOCATION,
     "WorldMap",
     "FlavorText_BuyLocation",
     {"CashIsKing", "BuyBuilding_Desc", "gold"},
     {"Production", "Production_Desc", "storage"}},
    {HelpWindowTopic::LOCATION,
     "",
     "",
     {"building", "Buildings_Production", "icon_house"},
     {"Automate_Building", "Automate_Building_Desc", "icon_cog"}},
    {HelpWindowTopic::PRINCESS,
     "Princess",
     "FlavorText_Princess",
     {"Make_Present", "Make_Present_Desc", "princess_gift"},
     {"Princess_Favour", "Princess_Favour_Desc", "heart"}},
    {HelpWindowTopic::HOMESTEAD,
     "Homestead",
     "FlavorText_Homestead",
     {"Buildout_Homestead_Header", "Buildout_Homestead_Detail", "tools"},
     {"Materials_Homestead_Header", "Materials_Homestead_Detail", "stone"}},
}};

ui::Label& Text(ui::Widget& parent, const char* name, float size, bool bold)
{
    auto& label = parent.Add<ui::Label>("", size, name);
    label.SetColor(bold ? window_style::kHeadingText : window_style::kDarkText);
    label.SetFontStyle(bold ? ui::FontStyle::Bold : ui::FontStyle::Regular);
    label.SetAlignment(ui::HAlign::Left, ui::VAlign::Top);
    // FirstFocus hands out a label made here, so these labels have to accept the focus although
    // they do nothing when pressed.
    label.SetFocusable(true);
    return label;
}

} // namespace

void HelpWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<HelpWindow>(); });
}

HelpWindow::HelpWindow() : GameWindow("HelpWindow")
{
    m_MainContainer =
        &window_style::Frame(*this, {kHelpFrameWidth, window_style::ScreenHeightShare(1.49f)});
    m_Header = &window_style::Heading(*m_MainContainer, "");
    m_MainText = &Text(*m_MainContainer, "MainText", 23.0f, false);
    m_MainText->SetAlignment(ui::HAlign::Center, ui::VAlign::Top);
    // Builds one card and stores its widgets through the pointer references, so each call fills
    // three members of the window. The card's height and place are left to Lay.
    auto section = [this](const char* name, ui::Sprite*& sprite, ui::Label*& header,
                          ui::Label*& text) {
        auto& card = m_MainContainer->Add<ui::Widget>(name);
        card.SetAnchor(ui::Anchor::TopStretch());
        card.SetMargins({26, 0, 26, 0});
        auto& frame = card.Add<ui::Sprite>("ui_frame_inner", "Frame");
        frame.SetAnchor(ui::Anchor::Fill());
        frame.SetSlices({24, 24, 24, 24}, 0.5f);
        sprite = &card.Add<ui::Sprite>("", "Picture");
        sprite->Place(ui::Anchor::Left(), {14, 0}, {kPicture, kPicture});
        sprite->SetPreserveAspect(true);
        header = &Text(card, "Header", 24.0f, true);
        header->Place(ui::Anchor::TopStretch(), {0, 12}, {0, 32});
        header->SetMargins({kPicture + 28, 0, 14, 0});
        text = &Text(card, "Text", 20.0f, false);
        text->SetAnchor(ui::Anchor::Fill());
        // The text starts at 46, just under the header, which takes 32 from 12 down and so ends at
        // 44.
        text->SetMargins({kPicture + 28, 46, 14, 10});
    };
    section("Section_01", m_Sprite_01, m_Text_01_Header, m_Text_01);
    section("Section_02", m_Sprite_02, m_Text_02_Header, m_Text_02);

    m_CloseButton =
        &window_style::FrameButton(*m_MainContainer, "CloseButton", Localization::Get("OK"),
                                   window_style::ButtonKind::Primary, 0, 220);
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { CloseWindow(); }));
    // The window stays until this callback runs; CloseWindow only sets the tween going.
    m_ClosingTween =
        &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{}, [this] { CloseTweenDone(); });
    // Has to follow the two section calls, because Lay finds the cards among the frame's children.
    Lay(window_style::ScreenHeightShare(1.49f));
    window_style::PlayOpenAnimation(*m_MainContainer);
}

void HelpWindow::Lay(float height)
{
    m_MainContainer->SetSize({kHelpFrameWidth, height});
    // Heading, text, the two sections, the button: the sections share what the text leaves.
    const float textTop = 84.0f;
    // For a height of 700 the text gets 133, the sections start at 84 + 133 + 8 = 225 and each has
    // (700 - 225 - 110) / 2 = 182.5. The cards are 10 shorter than that, which leaves the gap
    // between them.
    const float textHeight = 0.19f * height;
    m_MainText->Place(ui::Anchor::TopStretch(), {0, textTop}, {0, textHeight});
    m_MainText->SetMargins({30, 0, 30, 0});
    const float sectionsTop = textTop + textHeight + 8.0f;
    const float sectionHeight = (height - sectionsTop - 110.0f) / 2.0f;
    float top = sectionsTop;
    // These names must match the ones the constructor gives the cards; a card that is not found is
    // left as it was, without an error.
    for (const char* name : {"Section_01", "Section_02"}) {
        if (ui::Widget* card = m_MainContainer->Find(name)) {
            card->SetPosition({0, top});
            card->SetSize({0, sectionHeight - 10.0f});
        }
        top += sectionHeight;
    }
}

// `location` counts only for the LOCATION topic; the other topics ignore it.
void HelpWindow::Init(HelpTopic topic, LocationTypes location)
{
    Lay(window_style::ScreenHeightShare(1.49f));
    const auto it = std::find_if(kTopics.begin(), kTopics.end(),
                                 [topic](const TopicTexts& t) { return t.topic == topic; });
    if (it == kTopics.end()) {
        // No topic for this screen: the window keeps what it shows.
        return;
    }
    if (topic == HelpTopic::LOCATION) {
        const Database* db = Database::Instance();
        // Without a database the heading and text become empty, while the two cards below are
        // still filled.
        m_Header->SetText(db != nullptr ? db->GetLocationName(location) : "");
        m_MainText->SetText(db != nullptr ? db->GetLocationDescription(location) : "");
    } else {
        m_Header->SetText(Localization::Get(it->header));
        // A reader user learns how to move about the map instead of its story.
        const bool navigation = topic == HelpTopic::WORLDMAP && screen_speech::IsEnabled();
        m_MainText->SetText(
            Localization::Get(navigation ? "Accessibility_WorldMapNavigation" : it->mainText));
    }
    // Both branches meet here: the LOCATION row leaves only its heading and main text empty, and
    // its cards come from the table like the others.
    m_Text_01_Header->SetText(Localization::Get(it->first.header));
    m_Text_01->SetText(Localization::Get(it->first.text));
    m_Sprite_01->SetSprite(it->first.sprite);
    m_Text_02_Header->SetText(Localization::Get(it->second.header));
    m_Text_02->SetText(Localization::Get(it->second.text));
    m_Sprite_02->SetSprite(it->second.sprite);
}

ui::Widget* HelpWindow::FirstFocus()
{
    return m_MainText;
}

ui::Widget* HelpWindow::Heading()
{
    return m_Header;
}

void HelpWindow::CloseWindow()
{
    // An enabled tween means that closing is under way, so pressing OK and then back plays the
    // sound once and does not start the tween again.
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    menu_style::PlaySound("tap");
    // The blur is lifted as the window starts to leave, not when the tween is done.
    ScreenSystem::BlurScreen(false);
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

void HelpWindow::CloseTweenDone()
{
    ScreenSystem::CloseHelpWindow();
}
