#pragma once
// Qt's own texts (file dialogs, message-box buttons, context menus of text boxes) in the
// interface language, from the translations Qt installs beside itself.

// Installs Qt's translation for the interface language (0 Chinese, 2 English), replacing
// the one installed before. English needs none. False when the translation is not found;
// Qt's texts then stay English.
bool InstallQtTranslations(int langIndex);
