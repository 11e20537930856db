#pragma once
// Asks the consent service whether the player must consent to personalised ads and shows
// its form while the status is "required". It starts by itself before its first frame and
// survives reloads; it keeps no single instance, so each load of a scene that holds one
// adds another that runs the flow again, unless it sits on an object that only the first
// load keeps (the game scene puts it on the reachability checker's). Every error goes to
// the error log and ends the flow of that object.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/ConsentService.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class GDPRScript : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // registers it by name
    rl::ConsentForm _consentForm;           // the most recently loaded form, or none

    void Start() override;

  private:
    void OnConsentInfoUpdated(const std::optional<std::string>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(rl::ConsentForm consentForm, const std::optional<std::string>& error);
    void OnShowForm(const std::optional<std::string>& error);
    rl::ConsentService* consent() const;
};

}  // namespace game
