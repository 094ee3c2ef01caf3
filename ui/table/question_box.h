#pragma once

#include "active_resources.h"
#include "message_boxes.h"
#include "question_port.h"

class QWidget;

namespace vellantorium {

// "Загрузить старую?" as a Yes/No box over the table window.
class QuestionBox final : public QuestionPort {
public:
    QuestionBox(const ActiveResources& resources, MessageBoxes& messages)
        : resources_(resources), messages_(messages) {}
    // The window the box stands over; none until the window is made.
    void Bind(QWidget& window) { window_ = &window; }

    bool AskLoadOldConfiguration() override;

private:
    QWidget* window_ = nullptr;
    const ActiveResources& resources_;
    MessageBoxes& messages_;
};

}  // namespace vellantorium
