/*
 * Shows the homestead's picture, what the next level costs, and the two ways to pay for it, or a
 * closing panel once all is built. UpdateLabels is the shared refresh: it chooses the panel, fills
 * the requirement rows and records in m_Affordable which of them are met. A build for goods is
 * judged by the action's result and a build for gems by whether the level rose; both successes end
 * in OnLevelUpdated. Update repeats the label refresh on a timer, so the amounts follow the game
 * while the screen is open.
 */
#include "ui/screens/homestead/HomesteadScreen.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/screens/homestead/HomesteadPicture.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"

#include <cmath>

namespace {

using ScreenId = ScreenSystem::ScreenId;
using Products = DatabaseIdentifiers::Products;

constexpr float kHomesteadSide = 14.0f;
constexpr float kPictureTop = menu_style::kTopMenuHeight + 4.0f;
// Has to hold everything in the panel: the rows end at 252, the storage label runs from 256 to
// 286, and the buttons start at 388 - 16 - 76 = 296. The picture's bottom margin uses it too.
constexpr float kPanelHeight = 388.0f;
constexpr float kHomesteadRowHeight = 62.0f;

} // namespace

HomesteadScreen* HomesteadScreen::s_Instance = nullptr;

void HomesteadScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<HomesteadScreen>(); });
    // The effect is registered as a resource so that PlayUnlockEffect can create a fresh one by
    // path for each build.
    registry.Register(kUnlockFXPath, [] { return world_map::MakeUnlockFX(); });
}

HomesteadScreen::HomesteadScreen() : GameScreen("Screen_Homestead")
{
    SetFades(0.3f, 0.25f);
    auto& sky = Add<ui::Sprite>("homestead_background", "Background");
    sky.SetAnchor(ui::Anchor::Fill());
    sky.SetColor({0.80f, 0.91f, 0.96f, 1.0f});

    // --- the estate as it stands
    auto& pictureArea = Add<ui::Widget>("PictureArea");
    pictureArea.SetAnchor(ui::Anchor::Fill());
    // The 44 at the top leaves room for the completion label, which starts 4 below kPictureTop and
    // is 40 high.
    pictureArea.SetMargins({kHomesteadSide, kPictureTop + 44, kHomesteadSide,
                            menu_style::kBottomMenuHeight + kPanelHeight + 8});
    m_AllLayers = &pictureArea.Add<HomesteadPicture>("AllLayers");
    m_AllLayers->SetAnchor(ui::Anchor::Fill());
    // The reader hears the estate described where the picture is.
    m_Description_Access = &pictureArea.Add<ui::Widget>("Description_Access");
    m_Description_Access->SetAnchor(ui::Anchor::Fill());
    m_Description_Access->SetRole(ui::AccessibleRole::Text);
    m_Description_Access->SetFocusable(true);

    m_CompletionLabel = &Add<ui::Label>("", 28.0f, "CompletionLabel");
    m_CompletionLabel->Place(ui::Anchor::TopStretch(), {0, kPictureTop + 4}, {0, 40});
    m_CompletionLabel->SetFontStyle(ui::FontStyle::Bold);
    m_CompletionLabel->SetColor(menu_style::kCream);
    m_CompletionLabel->SetEffect(ui::TextEffect::Outline, menu_style::kHeading);
    m_CompletionLabel->SetFocusable(true);

    // --- the next level
    m_BuildoutContainer = &Add<ui::Widget>("BuildoutContainer");
    m_BuildoutContainer->Place(ui::Anchor::BottomStretch(),
                               {0, -(menu_style::kBottomMenuHeight + 4)}, {0, kPanelHeight});
    m_BuildoutContainer->SetMargins({kHomesteadSide, 0, kHomesteadSide, 0});
    m_BuildoutContainer->SetInteractive(true);
    menu_style::Card(*m_BuildoutContainer, "ui_card");

    m_NextLevelTitle = &m_BuildoutContainer->Add<ui::Label>("", 26.0f, "NextLevelTitle");
    m_NextLevelTitle->Place(ui::Anchor::TopStretch(), {0, 12}, {0, 38});
    m_NextLevelTitle->SetFontStyle(ui::FontStyle::Bold);
    m_NextLevelTitle->SetColor(menu_style::kHeading);

    // Rows are built empty and once; UpdateLabels fills them again for each level. Their tops are
    // at 54, 122 and 190, a step of 62 + 6.
    for (std::size_t k = 0; k < m_Requirements.size(); ++k) {
        Requirement& req = m_Requirements[k];
        auto& row = m_BuildoutContainer->Add<ui::Widget>("Requirement" + std::to_string(k));
        row.Place(ui::Anchor::TopStretch(),
                  {0, 54 + static_cast<float>(k) * (kHomesteadRowHeight + 6)},
                  {0, kHomesteadRowHeight});
        row.SetMargins({18, 0, 18, 0});
        menu_style::Card(row, "ui_frame_inner");
        row.SetRole(ui::AccessibleRole::Text);
        row.SetFocusable(true);
        req.row = &row;
        req.sprite = &row.Add<ui::Sprite>("", "Sprite");
        req.sprite->Place(ui::Anchor::Left(), {10, 0}, {46, 46});
        req.sprite->SetPreserveAspect(true);
        req.name = &row.Add<ui::Label>("", 24.0f, "Name");
        req.name->SetAnchor(ui::Anchor::Fill());
        req.name->SetMargins({66, 0, 200, 2});
        req.name->SetAlignment(ui::HAlign::Left);
        req.name->SetColor(menu_style::kDarkText);
        req.name->SetWrap(false);
        req.amount = &row.Add<ui::Label>("", 24.0f, "Amount");
        req.amount->Place(ui::Anchor::Right(), {-12, 0}, {200, kHomesteadRowHeight});
        req.amount->SetAlignment(ui::HAlign::Right);
        req.amount->SetFontStyle(ui::FontStyle::Bold);
        req.amount->SetWrap(false);
        req.shake = &req.amount->AddTween<ui::ScaleTween>(1.0f, 1.25f, 0.18f, ui::Ease::OutQuad);
        req.shake->SetStyle(ui::TweenStyle::Once);
        // The sine goes from 0 up to 1 and back to 0, so the number swells and returns to its
        // normal size. A plain run would leave it enlarged.
        req.shake->SetCurve([](float t) { return std::sin(t * 3.14159265f); });
        // Kept still until OnBuildoutButton restarts it for an unmet requirement.
        req.shake->Stop();
    }

    m_StorageLabel = &m_BuildoutContainer->Add<ui::Label>("", 22.0f, "StorageLabel");
    // Leaves space for three rows: 52 + 3 * 68 = 256.
    m_StorageLabel->Place(ui::Anchor::TopStretch(), {0, 52 + 3 * (kHomesteadRowHeight + 6)},
                          {0, 30});
    m_StorageLabel->SetColor(menu_style::kDarkText);
    m_StorageLabel->SetFocusable(true);

    auto& buttons = m_BuildoutContainer->Add<ui::Widget>("Buttons");
    buttons.Place(ui::Anchor::BottomStretch(), {0, -16}, {0, 76});
    buttons.SetMargins({18, 0, 18, 0});
    m_BuildoutButton = &menu_style::ColourButton(buttons, "BuildoutButton", "green", "", {0, 76});
    // The two buttons take half of the width each, and their inner margins of 6 make a gap of 12
    // between them.
    m_BuildoutButton->SetAnchor({{0, 0}, {0.5f, 1}, {0.5f, 0.5f}});
    m_BuildoutButton->SetMargins({0, 0, 6, 0});
    m_BuildoutButton->SetFocusable(true);
    // This label carries the word for building rather than a number, as the price in goods stands
    // in the rows. UpdateLabels still marks it when something is lacking.
    m_BuildoutPriceLabel = m_BuildoutButton->GetLabel();
    auto& hammer = m_BuildoutButton->Add<ui::Sprite>("icon_hammer", "Icon");
    hammer.Place(ui::Anchor::Left(), {12, -2}, {40, 40});
    hammer.SetPreserveAspect(true);
    m_BuildoutPriceLabel->SetMargins({56, 0, 10, 4});
    m_NoMoneyTween = &purchase_window::AddShake(*m_BuildoutButton);
    Keep(m_BuildoutButton->OnClick().Subscribe([this](ui::Widget&) { OnBuildoutButton(); }));

    m_GemButton = &menu_style::ColourButton(buttons, "GemButton", "blue", "", {0, 76});
    m_GemButton->SetAnchor({{0.5f, 0}, {1, 1}, {0.5f, 0.5f}});
    m_GemButton->SetMargins({6, 0, 0, 0});
    m_GemButton->SetFocusable(true);
    m_GemPriceLabel = &purchase_window::PriceButton(*m_GemButton, "icon_gem");
    m_NoGemsTween = &purchase_window::AddShake(*m_GemButton);
    Keep(m_GemButton->OnClick().Subscribe([this](ui::Widget&) { OnGemButton(); }));

    // --- after the last level
    m_CompletelyDoneContainer = &Add<ui::Widget>("CompletelyDoneContainer");
    // Sits at the same place as the buildout panel; UpdateLabels shows one of the two and hides
    // the other.
    m_CompletelyDoneContainer->Place(ui::Anchor::BottomStretch(),
                                     {0, -(menu_style::kBottomMenuHeight + 4)}, {0, 200});
    m_CompletelyDoneContainer->SetMargins({kHomesteadSide, 0, kHomesteadSide, 0});
    menu_style::Card(*m_CompletelyDoneContainer, "ui_card");
    auto& trophy = m_CompletelyDoneContainer->Add<ui::Sprite>("icon_trophy", "Trophy");
    trophy.Place(ui::Anchor::Top(), {0, 14}, {64, 64});
    trophy.SetPreserveAspect(true);
    m_DoneLabel = &m_CompletelyDoneContainer->Add<ui::Label>("", 24.0f, "DoneLabel");
    m_DoneLabel->SetAnchor(ui::Anchor::Fill());
    m_DoneLabel->SetMargins({24, 82, 24, 14});
    m_DoneLabel->SetColor(menu_style::kDarkText);
    m_DoneLabel->SetFocusable(true);
    // Hidden here because UpdateLabels returns early without a game, and then both panels would
    // overlap.
    m_CompletelyDoneContainer->SetVisible(false);

    // Must stay last: it writes to the labels, rows and buttons created above.
    RefreshTexts();
}

HomesteadScreen::~HomesteadScreen()
{
    // Leaves the pointer alone if another homestead screen has taken it over in the meantime.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

// Returns null while there is no progression. Callers ask again each time instead of keeping the
// pointer, and each of them checks it.
Homestead* HomesteadScreen::TheHomestead()
{
    Progression* progression = Progression::Instance();
    return progression != nullptr ? &progression->GetHomestead() : nullptr;
}

std::string HomesteadScreen::AccessibleText() const
{
    return Localization::Get("Homestead");
}

void HomesteadScreen::RefreshTexts()
{
    m_BuildoutPriceLabel->SetText(Localization::Get("Homestead_Build"));
    m_DoneLabel->SetText(Localization::Get("Homestead_CompletelyDone"));
    // The constructor gets here before Create has set s_Instance, so a screen that is merely
    // constructed doesn't change the name in the bottom menu.
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("Homestead"));
    }
    UpdateLabels();
    UpdateDescription();
}

// Registers the instance first, then swaps the world map and background for this screen's own
// picture. OnBack reverses the two hides.
void HomesteadScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("Homestead"));
    if (Homestead* homestead = TheHomestead()) {
        homestead->ActivateLevelGraphics();
    }
    ShowLevelLayers();
    GameWorld::RemeberMapLocation(DatabaseIdentifiers::LocationTypes::Homestead);
    // Focus starts on the estate's description, so a reader begins with the picture's content and
    // not with the buttons.
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_Description_Access);
    }
}

// Refreshes the texts alone; the layers were set in Create.
void HomesteadScreen::Open()
{
    UpdateLabels();
    UpdateDescription();
}

void HomesteadScreen::ShowLevelLayers()
{
    const Homestead* homestead = TheHomestead();
    // Without a homestead the picture falls back to -1, the bare plot, the same level
    // UpdateDescription assumes.
    m_AllLayers->ShowLevel(homestead != nullptr ? homestead->GetCurrentLevel() : -1);
}

// Safe to repeat at any time, since it reads the game and writes widgets without changing the
// game. If a needed object is missing it returns before touching anything, so earlier texts stay.
void HomesteadScreen::UpdateLabels()
{
    const Homestead* homestead = TheHomestead();
    const Gameplay* game = Gameplay::Instance();
    const Database* db = Database::Instance();
    if (homestead == nullptr || game == nullptr || db == nullptr) {
        return;
    }
    // Set before the completed check because the percentage is shown with either panel.
    m_CompletionLabel->SetText(Localization::Get("Completion") + ": " +
                               std::to_string(homestead->GetCompletionPercent()) + "%");
    const bool completed = homestead->IsBuildoutCompleted();
    m_CompletelyDoneContainer->SetVisible(completed);
    m_BuildoutContainer->SetVisible(!completed);
    if (completed) {
        return;
    }
    const HomesteadLevels* next = homestead->GetNextLevelPrice();
    // Without a next price the rows keep their last content.
    if (next == nullptr) {
        return;
    }
    // Levels count from -1, and the shown number is one higher. At -1 the estate is shown as level
    // 0, so the next one is -1 + 2 = 1.
    m_NextLevelTitle->SetText(Localization::Get("Accessibility_Level") + " " +
                              std::to_string(homestead->GetCurrentLevel() + 2));
    bool allMet = true;
    for (std::size_t k = 0; k < m_Requirements.size(); ++k) {
        Requirement& req = m_Requirements[k];
        // The price tables are read with the row's index, so they need at least as many places as
        // m_Requirements.
        const Products product = next->m_Products[k];
        const std::int32_t count = next->m_ProductCount[k];
        std::string have;
        std::string shownHave;
        std::string need;
        // No product means the requirement is money, with the count given in tens: 500 asks for
        // 5000. The clamp keeps a negative count from turning into a huge unsigned amount.
        if (product == Products::None) {
            const std::uint64_t money = static_cast<std::uint64_t>(std::max(count, 0)) * 10u;
            req.sprite->SetSprite("gold");
            req.name->SetText(Localization::Get("GoldCoins"));
            shownHave = Gameplay::FormatMoneyString(game->GetMoney(), true);
            need = Gameplay::FormatMoneyString(money, true);
            have = Gameplay::FormatMoneyString(game->GetMoney(), true);
        } else {
            const auto units = static_cast<std::int32_t>(game->GetProductCountInStorage(product));
            req.sprite->SetSprite(db->GetProductSpriteName(product));
            req.name->SetText(db->GetProductName(product));
            shownHave = Gameplay::FormatNumberString(units, false);
            need =
                Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(count, 0)), true);
            // The reader gets the bare digits, while the label gets the formatted number.
            have = std::to_string(units);
        }
        std::string amount = shownHave;
        amount += "/";
        amount += need;
        req.amount->SetText(amount);
        // The homestead decides, not the numbers shown here, which may be shortened for display.
        // The answer is stored because OnBuildoutButton needs it to pick the rows to shake.
        m_Affordable[k] = homestead->IsRequirementMet(k);
        allMet = allMet && m_Affordable[k];
        req.amount->SetColor(m_Affordable[k] ? menu_style::kDarkText : menu_style::kRedText);
        // Speech puts the need first and then what the player has, whereas the label reads
        // have/need.
        std::string spoken = req.name->Text();
        spoken += ": ";
        spoken += need;
        spoken += ", ";
        spoken += Localization::Get("Accessibility_YouHave");
        spoken += " ";
        spoken += have;
        req.row->SetAccessibleText(spoken);
    }
    const std::uint32_t gemPrice = homestead->GetNextLevelGemPrice();
    m_GemPriceLabel->SetText(Gameplay::FormatMoneyString(gemPrice, true));
    // The second argument is true when the player can't pay. One unmet row is enough for the build
    // button, while the gem price depends on gems alone.
    purchase_window::ShowPrice(*m_BuildoutPriceLabel, !allMet);
    purchase_window::ShowPrice(*m_GemPriceLabel, !homestead->CanPlayerAffordBuildoutForGems());
    m_BuildoutButton->SetAccessibleText(
        Localization::Get("Accessibility_Homestead_BuildWithGoods"));
    m_GemButton->SetAccessibleText(purchase_window::Fill("Accessibility_Homestead_BuildForGems_XX",
                                                         Gameplay::FormatMoneyString(gemPrice)));
    const std::int32_t storage = game->GetStorage();
    m_StorageLabel->SetText(
        Localization::Get("Market_Storage") + ": " +
        Gameplay::FormatMoneyString(static_cast<std::uint64_t>(std::max(storage, 0)), true));
}

// The number in the text key is the shown level: -1 reads "Accessibility_Homestead_0" and 13 reads
// "Accessibility_Homestead_14". A new level needs a text under the matching key.
void HomesteadScreen::UpdateDescription()
{
    const Homestead* homestead = TheHomestead();
    const std::int32_t level = homestead != nullptr ? homestead->GetCurrentLevel() : -1;
    m_Description_Access->SetAccessibleText(
        Localization::Get("Accessibility_Level") + " " + std::to_string(level + 1) + ":\n" +
        Localization::Get("Accessibility_Homestead_" + std::to_string(level + 1)));
}

void HomesteadScreen::OnBuildoutButton()
{
    // The action itself decides whether the build happens. Nothing is checked here first, so a
    // failure is learned from its result.
    const auto built = game_actions::Perform(actions::BuildHomestead{actions::Payment::Gold});
    if (game_actions::Done(built)) {
        OnLevelUpdated();
        return;
    }
    purchase_window::PlayShake(*m_NoMoneyTween, *m_BuildoutButton);
    purchase_window::PlaySound(m_FailureSound);
    Orvane_AccessibilityManager::Say(Localization::Get("Accessibility_NotEnoughResources"));
    // Refreshed before the loop below, because m_Affordable may date from the last timed update
    // and the wrong rows would shake.
    UpdateLabels();
    for (std::size_t k = 0; k < m_Requirements.size(); ++k) {
        if (!m_Affordable[k]) {
            m_Requirements[k].shake->ResetToBeginning();
            m_Requirements[k].shake->PlayForward();
        }
    }
}

// The checks run from quiet to loud: a pending build or a refused spending check ends it without a
// sign, and too few gems bring a shake, a sound and a spoken message. The button is locked only
// after all of them pass, so no early return can leave it disabled.
void HomesteadScreen::OnGemButton()
{
    // Stops a second click from starting another purchase before the first has been answered.
    if (m_IsWaitingForUpgradeCallback) {
        return;
    }
    const Gameplay* game = Gameplay::Instance();
    if (game == nullptr || !game->PerformGemSpendingCheck()) {
        return;
    }
    const Homestead* homestead = TheHomestead();
    if (homestead == nullptr || !homestead->CanPlayerAffordBuildoutForGems()) {
        purchase_window::PlayShake(*m_NoGemsTween, *m_GemButton);
        purchase_window::PlaySound(m_FailureSound);
        Orvane_AccessibilityManager::Say(Localization::Get("NotEnoughGems"));
        return;
    }
    m_GemButton->SetEnabled(false);
    m_IsWaitingForUpgradeCallback = true;
    // Taken before the spend as the measure of success: going from -1 to 0 counts as built, an
    // unchanged level as failed. The action's own result isn't used on this path.
    const std::int32_t before = homestead->GetCurrentLevel();
    game_actions::Perform(actions::BuildHomestead{actions::Payment::Gems});
    // The wallet answers before the spend returns: a level more is a paid build.
    if (homestead->GetCurrentLevel() > before) {
        OnLevelUpdated();
    } else {
        OnBuildoutFailed();
    }
}

// Shared by both payments. A build for goods never locked the gem button, so for it the first two
// lines change nothing.
void HomesteadScreen::OnLevelUpdated()
{
    m_GemButton->SetEnabled(true);
    m_IsWaitingForUpgradeCallback = false;
    // The layers come first: the effect below is attached to the new layer's sprite, which has to
    // be visible by then.
    ShowLevelLayers();
    UpdateLabels();
    UpdateDescription();
    if (Orvane_AccessibilityManager::IsEnabled()) {
        // Selected after UpdateDescription, so that the reader meets the new level's text and not
        // the old one.
        screen_speech::Select(*m_Description_Access);
    }
    // The build sound comes with the homestead's own build effects.
    if (const Homestead* homestead = TheHomestead()) {
        PlayUnlockEffect(homestead->GetCurrentLevel());
    }
}

void HomesteadScreen::PlayUnlockEffect(std::int32_t level)
{
    // The layer a level adds has the number level + 1: level 0 brings layer 1 and level 13 brings
    // layer 14. The clamp keeps the index within the fifteen layers for any other level.
    const auto layer = static_cast<std::size_t>(std::clamp(level + 1, 0, 14));
    auto effect = ScreenSystem::Resources().Create(kUnlockFXPath);
    // The effect is decoration; if it can't be created, the build still stands.
    if (!effect) {
        return;
    }
    // Above the layer's own picture.
    m_AllLayers->Layer(layer).Adopt(std::move(effect));
}

// Undoes the lock set in OnGemButton so the player can try again. Level, picture and labels are
// left as they were.
void HomesteadScreen::OnBuildoutFailed()
{
    m_GemButton->SetEnabled(true);
    m_IsWaitingForUpgradeCallback = false;
}

void HomesteadScreen::OnBack()
{
    // The map and background are switched on right after the fade is requested, so they are there
    // when the map view takes over.
    FadeOutTo(ScreenId::MapView);
    ScreenSystem::ShowBackground(true);
    ScreenSystem::ShowWorldMap(true);
}

// Goods and money change while the screen is open, so prices are checked at intervals instead of
// each frame. The timer is set anew rather than added to, so one long frame causes a single
// refresh.
void HomesteadScreen::Update(float dt)
{
    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer <= 0.0f) {
        m_PriceRecheckTimer = kPriceRecheckSeconds;
        const Homestead* homestead = TheHomestead();
        // A finished homestead has no price left to follow.
        if (homestead != nullptr && !homestead->IsBuildoutCompleted()) {
            UpdateLabels();
        }
    }
}

// After the base class has seen the message, this one redraws the estate for the current level.
// Unlike OnLevelUpdated, it plays no effect and moves no focus.
void HomesteadScreen::OnMessage(std::string_view message)
{
    GameScreen::OnMessage(message);
    if (message == "ActivateLevelGraphicsInScreen") {
        ShowLevelLayers();
        UpdateLabels();
        UpdateDescription();
    }
}
