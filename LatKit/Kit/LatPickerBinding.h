#pragma once

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSegmentedPicker.h"

#include <QList>
#include <QObject>
#include <QSignalBlocker>

// Keeps a segmented picker on one settings value, segment i standing for `choices[i]`. The
// picker shows the binding's value now and after every change of the shared store, with its
// signals blocked: showing a value writes nothing. Choosing a segment writes its choice through
// the binding. A value that is none of the choices leaves the picker as it was. The
// connections live as long as the picker.
template <typename T>
void latBindPicker(LatSegmentedPicker* picker, const QList<T>& choices, const LatSettingsBinding<T>& binding)
{
    const auto show = [picker, choices, binding] {
        const QSignalBlocker blocker(picker);
        picker->setCurrentIndex(int(choices.indexOf(binding.get())));
    };
    QObject::connect(picker, &LatSegmentedPicker::currentIndexChanged, picker, [choices, binding](int index) {
        if (index >= 0 && index < choices.size())
            binding.set(choices[index]);
    });
    QObject::connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, picker, show);
    show();
}
