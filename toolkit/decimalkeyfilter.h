// SPDX-License-Identifier: GPL-3.0-or-later
// The key filter of every numeric entry box: typed characters go through the decimal key rule.
#pragma once

#include "core/decimalrule.h"

#include <QObject>

class QLineEdit;

// Attaches the rule to an entry box: typed characters are filtered; editing and moving keys (Delete,
// Backspace, Home, End, arrows, Tab, Enter, Esc) and text pasted through the context menu are left alone;
// a paste by any key is dropped.
class DecimalKeyFilterAttachment : public QObject
{
    Q_OBJECT
public:
    static void AttachTo(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
