// MenuStandIn: an options menu for runs of the app runner in the flow's
// tests, until the app's own options menu is built. It draws nothing and
// writes what the flow asks of it into the log, so that a test can read it.

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "scripts/flow/MenuControllerBase.h"

namespace flowtest {
namespace {

class MenuStandIn : public scripts::MenuControllerBase {
public:
    engine::Event<>& Closed() override { return closed_; }
    engine::Event<>& InfoRequested() override { return infoRequested_; }
    void Init() override { Note("Init"); }
    void Release() override { Note("Release"); }
    void DrawMenu(bool /*visible*/) override {}
    void OnTap() override { Note("OnTap"); }

private:
    static void Note(const std::string& what) { engine::Debug::Log("menu stand-in: " + what); }

    engine::Event<> closed_;
    engine::Event<> infoRequested_;
};

const engine::Registrar<MenuStandIn> kRegistrar("MenuStandIn");

}  // namespace
}  // namespace flowtest
