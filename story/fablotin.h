#pragma once

#include <QWidget>

// The main window. Placeholder until the window is built.
class Fablotin : public QWidget
{
    Q_OBJECT
public:
    explicit Fablotin(const QString &programFolder = QString(), QWidget *parent = nullptr);
};
