#pragma once

#include "active_resources.h"
#include "message_boxes.h"
#include "question_port.h"

class QWidget;

namespace vellantorium {

// "Загрузить старую?" as a Yes/No box over the table window.
class QuestionBox final : public QuestionPort {
public:
    QuestionBox(QWidget& window, const ActiveResources& resources, MessageBoxes& messages)
        : window_(window), resources_(resources), messages_(messages) {}

    bool AskLoadOldConfiguration() override;

private:
    QWidget& window_;
    const ActiveResources& resources_;
    MessageBoxes& messages_;
};

}  // namespace vellantorium
