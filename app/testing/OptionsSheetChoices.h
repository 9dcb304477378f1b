#pragma once
// Choices made in the options sheet as a user makes them.
#include "frame/ui/NumberFormatPage.h"
#include "frame/ui/OptionsSheet.h"

#include <QComboBox>

#include <gtest/gtest.h>

// The number format page's first format (double-precision data) takes
// `digits` significant digits from its list.
inline void ChooseFirstFormatDigits(frame::COptionsSheet& sheet, const char* digits)
{
    auto* formats = static_cast<frame::CNumberFormatPage*>(sheet.page(frame::kNumberFormatPage));
    QComboBox* list = formats->digitsList(0);
    const int index = list->findText(digits);
    ASSERT_GE(index, 0) << digits;
    list->setCurrentIndex(index);
    emit list->activated(index);
}
