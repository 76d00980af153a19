#pragma once
// Why a player action was refused: a reason a screen can react to (shake, sound, the spoken
// text) and a plain sentence that the headless driver prints and the log keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class RefusalReason : std::uint8_t {
    NotEnoughGold,
    NotEnoughGems,
    PaymentPending,
    NotForSale,
    AlreadyOwned,
    NotOwned,
    NoSuchBuilding,
    NoProductSelected,
    WrongLocation,
    RecipeMissing,
    RecipeOrder,
    AlreadyAutomated,
    NotAutomated,
    Locked,
    NoSuchSlot,
    SlotBusy,
    SlotEmpty,
    NoSuchBoost,
    NoSuchQuest,
    QuestNotFinished,
    QuestNotRunning,
    NoQuestsAvailable,
    HomesteadComplete,
    GoodsMissing,
    GiftNotReady,
    NoChest,
    NoAdOffered,
    NothingInStorage,
    NotEnoughInStorage,
    Busy,
    CatchingUp,
    InvalidSave,
    NotAvailable,
    // A setting asked for the value it already has.
    Unchanged,
};

struct Refusal {
    RefusalReason reason;
    std::string message;

    // The text key a screen speaks for this refusal, or empty when the screen has its own answer.
    std::string_view SpokenKey() const;
};

// Nothing when an action may go ahead, else why not.
using MaybeRefusal = std::optional<Refusal>;
