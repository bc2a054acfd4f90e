// Locations, the item catalogue, message texts and the backup, restore and trash engines.
