#pragma once

#include <QString>

// OBJECT with NAME as its object name, for building windows
// in one expression: every control carries its name.
template<typename Object> Object *Named(Object *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
