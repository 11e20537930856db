#include "game/services/FireBaseCheck.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/CloudValue.h"
#include "game/GameServices.h"
#include "game/flow/FollowCamera.h"
#include "game/services/GoogleAds.h"

namespace game {
namespace {

constexpr const char* kProbeUrlSetting = "probe_url";
constexpr const char* kProbeUrlDefault = "https://www.wikipedia.org/";
constexpr const char* kCollection = "Games";
constexpr const char* kDocument = "vantorel";

rl::Cloud* cloud() {
    return platform().cloud.get();
}

bool equalsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Reads one switch from the document's fields; false when it is missing or not a word.
bool readSwitch(const nlohmann::json& fields, const char* name, bool& out) {
    auto it = fields.find(name);
    if (it == fields.end()) return false;
    std::optional<bool> word = parseBooleanWord(rl::cloudValueText(*it));
    if (!word) return false;
    out = *word;
    return true;
}

void showAdsButton(bool visible) {
    FollowCamera* run = FollowCamera::instance.get();
    if (run && run->AdsButton) run->AdsButton->setActive(visible);
}

}  // namespace

std::optional<bool> parseBooleanWord(std::string_view text) {
    if (equalsNoCase(text, "true")) return true;
    if (equalsNoCase(text, "false")) return false;
    return std::nullopt;
}

void FireBaseCheck::Awake() {
    if (instance) {
        engine().destroy(&gameObject());  // a later load's copy
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
    instance = this;
    CheckInternet();
}

void FireBaseCheck::Start() {
    // A check of its own, only to subscribe push messaging. Its status is not looked at:
    // only a check that cannot run at all counts as a fault.
    rl::Cloud* service = cloud();
    if (!service) {
        rl::log::error("Firebase initialization failed!");
        return;
    }
    rl::Ref<FireBaseCheck> self(this);
    service->checkDependencies([self, service](const rl::CloudCheck&) {
        service->subscribeTokenReceived([self, service](const std::string& token) {
            if (self) self->OnTokenReceived(*service, token);
        });
        service->subscribeMessageReceived([self, service](const rl::PushMessage& message) {
            if (self) self->OnMessageReceived(*service, message);
        });
    });
}

void FireBaseCheck::CheckInternet() {
    rl::Ref<FireBaseCheck> self(this);
    StartCoroutine(CheckInternetConnection([self](bool reachable) {
        if (self) self->OnProbeResult(reachable);
    }));
}

rl::Routine FireBaseCheck::CheckInternetConnection(std::function<void(bool)> action) {
    // Shared with the request's callback, which may arrive after this routine is gone.
    auto outcome = std::make_shared<std::optional<bool>>();
    if (rl::WebClient* web = platform().web.get()) {
        web->get(
            settings().get(kProbeUrlSetting, kProbeUrlDefault),
            [outcome](const rl::WebResponse& response) { *outcome = !response.error.has_value(); });
    } else {
        *outcome = false;  // no way to reach anything
    }
    while (!outcome->has_value()) co_await rl::NextFrame{};
    action(**outcome);
}

void FireBaseCheck::OnProbeResult(bool reachable) {
    if (!reachable) {
        // No second probe in this app process: the switches stay false.
        rl::log::info("--------------------------- Interner Not available");
        return;
    }
    rl::log::info("--------------------------- Interner Available");
    InitFireBase();
}

void FireBaseCheck::InitFireBase() {
    rl::log::info("------------------------------------Connecting Firebase...");
    auto refuse = [] {
        rl::log::info(
            "-----------------------------------Sorry, can't go further,\n"
            "F. dependency not resolved.\n"
            "Please restart the game.");
    };
    rl::Cloud* service = cloud();
    if (!service) {
        refuse();
        return;
    }
    rl::Ref<FireBaseCheck> self(this);
    service->checkDependencies([self, service, refuse](const rl::CloudCheck& check) {
        if (!self) return;
        if (!check.available()) {
            refuse();
            return;
        }
        rl::log::info("------------------------------------- Firebase init done");
        self->isFirebasInit = true;
        self->GetDocumentData(kCollection, kDocument);
        service->setAnalyticsCollectionEnabled(true);  // before the document arrives
    });
}

void FireBaseCheck::GetDocumentData(const std::string& collectionName,
                                    const std::string& documentId) {
    rl::Cloud* service = cloud();
    if (!service) return;
    rl::log::info("-----------------------000000000000000");
    rl::Ref<FireBaseCheck> self(this);
    service->getDocument(collectionName, documentId, [self](const rl::CloudDocument& document) {
        if (self) self->OnDocument(document);
    });
}

// A field that is missing or not a boolean word ends the handler there: the switches read
// before it keep their new values, the rest stay false, and nothing else is touched.
void FireBaseCheck::OnDocument(const rl::CloudDocument& document) {
    rl::log::info("-----------------------111111111111111111");
    if (document.error) {
        rl::log::error("Failed to get document: " + *document.error);
        return;
    }
    if (!document.exists) {
        rl::log::info("Document does not exist.");
        return;
    }
    const nlohmann::json& fields = document.fields;
    if (!fields.is_object()) return;
    auto ads = fields.find("Ads");
    if (ads == fields.end()) return;
    rl::log::info("-----------------------" + rl::cloudValueText(*ads) +
                  rl::cloudValueTypeName(*ads));
    if (!readSwitch(fields, "Ads", IsAdsOn)) return;
    if (!readSwitch(fields, "IsHollow", IsHollow)) return;
    if (!readSwitch(fields, "IsGoogleAds", IsGoogleAds)) return;
    if (IsAdsOn) {
        showAdsButton(true);
        if (GoogleAds::instance) GoogleAds::instance->AdsInit();
    } else {
        showAdsButton(false);
    }
}

void FireBaseCheck::OnTokenReceived(rl::Cloud& /*sender*/, const std::string& /*token*/) {
    // The token is the device's address for pushes: it never goes into the log.
    rl::log::info("Received Registration Token: (withheld)");
}

void FireBaseCheck::OnMessageReceived(rl::Cloud& /*sender*/, const rl::PushMessage& e) {
    rl::log::info("Received a new message from: " + e.from);
}

void FireBaseCheck::bind(rl::TypeRegistry& r) {
    r.add<FireBaseCheck, rl::Behaviour>("FireBaseCheck")
        .instance("instance", &FireBaseCheck::instance)
        .classField("IsAdsOn", &FireBaseCheck::IsAdsOn)
        .classField("IsGoogleAds", &FireBaseCheck::IsGoogleAds)
        .classField("IsHollow", &FireBaseCheck::IsHollow)
        .field("isFirebasInit", &FireBaseCheck::isFirebasInit)
        .operation("CheckInternet", &FireBaseCheck::CheckInternet)
        .operation("InitFireBase", &FireBaseCheck::InitFireBase);
}

}  // namespace game
