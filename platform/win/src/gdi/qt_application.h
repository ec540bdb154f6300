#pragma once
// Fonts, painting on images and printing need a Qt application object.
// The first GDI or window call creates one (QApplication, so that window
// peers can be widgets) when the program has not made its own.
void winEnsureQtApplication();
