# The folders of src/ from the bottom up: a folder includes only folders before it. Every game
# folder is one library that links the one before it (src/CMakeLists.txt), and the layering
# check (tests/layering.cmake) fails on an include that runs up the order. docs/layers.md says
# what each folder holds and why it sits where it does.
set(HM_GAME_LAYERS core boosts persistence simulation quests accessibility options services
    progression guidance actions host)
set(HM_LAYERS engine ${HM_GAME_LAYERS} platform ui app)
