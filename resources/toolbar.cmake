# The editor's image list: one 16 x 16 picture per key, found as
# ":/toolbar/<Key>.svg".
qt_add_resources(resources "toolbar" PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR} FILES
    toolbar/Abandonner.svg
    toolbar/Valider.svg
    toolbar/Effacer.svg
    toolbar/Editer.svg
    toolbar/Ouvrir.svg
    toolbar/Couper.svg
    toolbar/Copier.svg
    toolbar/Coller.svg
    toolbar/Police.svg
    toolbar/Gauche.svg
    toolbar/Centre.svg
    toolbar/Droite.svg
    toolbar/CouleurFond.svg
    toolbar/Couleur_Ombre.svg
    toolbar/Inactif.svg
    toolbar/MargeAugmente.svg
    toolbar/MargeDiminue.svg
    toolbar/Puces.svg
    toolbar/Importer.svg
    toolbar/HautParleur.svg
    toolbar/ArretLecture.svg
    toolbar/Imprimer.svg
    toolbar/PDF.svg)
