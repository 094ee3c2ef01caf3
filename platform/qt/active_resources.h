#pragma once

#include <QString>
#include <memory>
#include <string>

#include "resource_source.h"
#include "text_source.h"

namespace vellantorium {

// The resources of the active language. The built-in ones are active at
// first; the language switch makes another source active. As a TextSource it
// always answers from the active language, so the log follows a switch.
class ActiveResources final : public TextSource {
public:
    ActiveResources();

    const ResourceSource& Builtin() const { return *builtin_; }
    const ResourceSource& Active() const { return *active_; }
    // Null goes back to the built-in resources; the caller keeps the source
    // alive while it is active.
    void SetActive(const ResourceSource* source) { active_ = source != nullptr ? source : builtin_.get(); }

    std::string Text(int id) const override { return active_->TextUtf8(id); }
    QString QText(int id) const { return active_->Text(id); }

private:
    std::unique_ptr<ResourceSource> builtin_;
    const ResourceSource* active_;
};

}  // namespace vellantorium
