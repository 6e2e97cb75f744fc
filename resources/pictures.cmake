# The window icon and the two logos of the main and splash windows.
qt_add_resources(resources "pictures" PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR} FILES
    pictures/fablotin.png
    pictures/logo_tavik.png
    pictures/logo.png)
