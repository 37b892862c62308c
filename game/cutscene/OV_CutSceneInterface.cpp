/*
 * Builds script commands as parallel lists of type names and values, and passes them by name to
 * the bindings an interface owns. The type name given here must match the binding's signature, or
 * the binding refuses the call.
 */
#include "game/cutscene/OV_CutSceneInterface.h"

ovCutSceneCommand ovCutSceneCommand::Float(float value)
{
    ovCutSceneCommand command;
    ovCutSceneArgument argument;
    argument.m_float = value;
    command.Add("f", argument);
    return command;
}

ovCutSceneCommand ovCutSceneCommand::Bool(bool value)
{
    ovCutSceneCommand command;
    ovCutSceneArgument argument;
    argument.m_bool = value;
    command.Add("b", argument);
    return command;
}

ovCutSceneCommand ovCutSceneCommand::Vector(const mlVector3D& value)
{
    ovCutSceneCommand command;
    ovCutSceneArgument argument;
    argument.m_vector = value;
    command.Add("mlVector3D", argument);
    return command;
}

void ovCutSceneCommand::Add(const char* typeName, const ovCutSceneArgument& argument)
{
    const int index = m_signature.GetCount();
    // Checked before either list is written, so a fifth argument is dropped whole and the count
    // still matches the stored values.
    if (index >= ovFunctionSignature::c_maxArguments)
        return;
    m_signature.Add(typeName);
    m_arguments[index] = argument;
}

const ovCutSceneArgument& ovCutSceneCommand::operator[](int index) const
{
    // Static, so the returned reference stays valid after the call.
    static const ovCutSceneArgument s_none{};
    if (index < 0 || index >= m_signature.GetCount())
        return s_none;
    return m_arguments[index];
}

ovCutSceneInterface::~ovCutSceneInterface()
{
    for (ovFunctionInterfaceBase* function : m_functions)
        delete function;
}

void ovCutSceneInterface::Add(ovFunctionInterfaceBase* function, bool pause)
{
    // Both lists grow together; a binding and its pause flag share an index.
    m_functions.push_back(function);
    m_pause.push_back(pause);
}

ovFunctionInterfaceBase* ovCutSceneInterface::Find(const char* name) const
{
    // With duplicate names the one added first wins.
    for (ovFunctionInterfaceBase* function : m_functions)
        if (function->GetName() == name)
            return function;
    return nullptr;
}

bool ovCutSceneInterface::Call(const char* name, const ovCutSceneCommand& command) const
{
    ovFunctionInterfaceBase* function = Find(name);
    return function != nullptr && function->Call(command);
}
