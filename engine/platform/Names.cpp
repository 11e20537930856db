/*
 * Turns haptic kinds and consent statuses into script words and back. The way back compares
 * against the forward function, so each word is spelled in one place.
 */
#include "engine/platform/ConsentService.h"
#include "engine/platform/Haptics.h"

namespace rl {

std::string_view hapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return "light";
        case HapticKind::Warning:
            return "warning";
        case HapticKind::Failure:
            return "failure";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::optional<HapticKind> hapticKindFromName(std::string_view name) {
    // A new kind must join this list as well as the switch, or its name is not found. Matching is
    // exact: "light" is found, "Light" and "" are not.
    for (HapticKind kind : {HapticKind::Light, HapticKind::Warning, HapticKind::Failure}) {
        if (hapticKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string_view consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "notrequired";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    return "";
}

std::optional<ConsentStatus> consentStatusFromName(std::string_view name) {
    for (ConsentStatus status : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                                 ConsentStatus::Required, ConsentStatus::Obtained}) {
        if (consentStatusName(status) == name) return status;
    }
    return std::nullopt;
}

}  // namespace rl
